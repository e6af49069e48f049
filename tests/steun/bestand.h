// Files as a test writes them before the program reads them, and reads them
// after the program wrote them: the bytes as they stand, line ends included.
// The settings file is the one the program itself reads at start and writes
// at close (instellingen_pad()).
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "settings/instellingen.h"

inline void schrijf_bestand(const std::filesystem::path& pad, const std::string& tekst)
{
    std::ofstream(pad, std::ios::binary | std::ios::trunc) << tekst;
}

inline std::string lees_bestand(const std::filesystem::path& pad)
{
    std::ifstream in(pad, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void schrijf_instellingenbestand(const std::string& tekst) { schrijf_bestand(instellingen_pad(), tekst); }

inline std::string lees_instellingenbestand() { return lees_bestand(instellingen_pad()); }
