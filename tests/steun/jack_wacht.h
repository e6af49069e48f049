// Helpers for tests that drive a Meter against a real JACK server.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

#include "wacht.h"

// Process id of a server started by jack_server.sh.
inline std::string server_pid(const std::string& naam)
{
    const char* tmp = std::getenv("TMPDIR");
    std::ifstream f(std::string(tmp ? tmp : "/tmp") + "/korvel-jack-" + naam + ".pid");
    std::string pid;
    f >> pid;
    return pid;
}

inline int server(const std::string& actie, const std::string& naam, int kanalen = 2)
{
    return std::system(
        (std::string(KORVEL_JACK_SCRIPT) + " " + actie + " " + naam + " " + std::to_string(kanalen)).c_str());
}
