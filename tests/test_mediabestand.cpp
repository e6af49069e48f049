// Files in the containers that FFmpeg reads (M4A, MP4 with a picture track,
// WebM, MKV with two sound tracks), made by ffmpeg in the test and measured
// against ffmpeg's own ebur128 filter.
#include <QCoreApplication>
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "app/analyse.h"
#include "app/geluidsbestand.h"

namespace fs = std::filesystem;

namespace {

// The output of a shell command (standard output and error).
std::string uitvoer(const std::string& opdracht)
{
    std::string tekst;
    if (FILE* p = popen((opdracht + " 2>&1").c_str(), "r")) {
        std::array<char, 4096> stuk{};
        while (const std::size_t n = std::fread(stuk.data(), 1, stuk.size(), p))
            tekst.append(stuk.data(), n);
        pclose(p);
    }
    return tekst;
}

// A number as ffmpeg prints it, whatever the locale.
double getal(const std::string& tekst)
{
    double waarde = NAN;
    std::from_chars(tekst.data(), tekst.data() + tekst.size(), waarde);
    return waarde;
}

struct Ijking {
    double i_lufs = NAN;
    double tp_dbtp = NAN;
};

// ffmpeg's ebur128 summary of the file's first (or `spoor`-th) audio track.
Ijking ffmpeg_ijking(const fs::path& pad, int spoor = 1)
{
    const std::string tekst = uitvoer("ffmpeg -nostats -hide_banner -i '" + pad.string() +
                                      "' -map 0:a:" + std::to_string(spoor - 1) + " -af ebur128=peak=true -f null -");
    Ijking ijk;
    std::smatch m;
    // The summary comes last; take the last of each figure.
    const std::regex i_regel(R"(I:\s+(-?[0-9.]+) LUFS)");
    for (auto it = std::sregex_iterator(tekst.begin(), tekst.end(), i_regel); it != std::sregex_iterator(); ++it)
        ijk.i_lufs = getal((*it)[1]);
    if (std::regex_search(tekst, m, std::regex(R"(True peak:\s+Peak:\s+(-?[0-9.]+) dBFS)"))) ijk.tp_dbtp = getal(m[1]);
    return ijk;
}

class Mediabestand : public testing::Test {
protected:
    fs::path map = fs::temp_directory_path() / ("korvel-media-" + std::to_string(QCoreApplication::applicationPid()) +
                                                "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override
    {
        if (uitvoer("ffmpeg -version").find("ffmpeg version") == std::string::npos) GTEST_SKIP() << "ffmpeg ontbreekt";
        fs::create_directories(map);
    }
    void TearDown() override { fs::remove_all(map); }

    // Makes `naam` with ffmpeg from the given inputs and options.
    fs::path maak(const std::string& naam, const std::string& invoer_en_opties)
    {
        const fs::path pad = map / naam;
        const std::string log = uitvoer("ffmpeg -v error -y " + invoer_en_opties + " '" + pad.string() + "'");
        EXPECT_TRUE(fs::exists(pad)) << log;
        return pad;
    }

    Analyse meet(const fs::path& pad, std::optional<int> spoor = std::nullopt) const
    {
        Analyseopties o;
        o.doel = *zoek_doel("EBU R128");
        o.naam = "proef";
        o.spoor = spoor;
        return analyseer_bestand(pad, o);
    }
};

// A stereo 1 kHz sine at -23 dBFS peak, -23 LUFS.
const std::string SINUS_23 = "-f lavfi -i \"aevalsrc=0.0707946*sin(2*PI*1000*t):s=48000:c=stereo:d=20\"";
const std::string ROZE = "-f lavfi -i \"anoisesrc=color=pink:r=44100:a=0.3:seed=3:d=20\"";

TEST_F(Mediabestand, ContainersTegenFfmpeg)
{
    const struct {
        const char* naam;
        std::string opties;
        int kanalen;
        int sr;
    } gevallen[] = {
        {"aac.m4a", SINUS_23 + " -c:a aac -b:a 192k", 2, 48000},
        {"video.mp4", "-f lavfi -i testsrc=s=160x120:d=20 " + ROZE + " -shortest -c:v libx264 -c:a aac", 1, 44100},
        {"opus.webm", ROZE + " -af aresample=48000 -c:a libopus", 1, 48000},
        {"vorbis.ogg", ROZE + " -c:a libvorbis", 1, 44100},
        {"mp3.mp3", SINUS_23 + " -c:a libmp3lame -b:a 192k", 2, 48000},
        {"wma.wma", ROZE + " -c:a wmav2 -b:a 128k", 1, 44100},
        {"pcm.aiff", SINUS_23 + " -c:a pcm_s24be", 2, 48000},
    };
    for (const auto& g : gevallen) {
        const fs::path pad = maak(g.naam, g.opties);
        const Ijking ijk = ffmpeg_ijking(pad);
        const Analyse a = meet(pad);
        EXPECT_EQ(a.kanalen, g.kanalen) << g.naam;
        EXPECT_EQ(a.samplefrequentie, g.sr) << g.naam;
        EXPECT_NEAR(a.duur_s, 20.0, 0.1) << g.naam;
        EXPECT_NEAR(a.waarden.geintegreerd.value_or(NAN), ijk.i_lufs, 0.1) << g.naam;
        EXPECT_NEAR(a.waarden.ware_piek.value_or(NAN), ijk.tp_dbtp, 0.3) << g.naam;
    }
    // The podcast's case: an M4A at -23 LUFS reads as that.
    EXPECT_NEAR(meet(map / "aac.m4a").waarden.geintegreerd.value_or(NAN), -23.0, 0.1);
}

// A container with two sound tracks: the first unless another is asked for;
// one that is not there, or a file with no sound at all, is named.
TEST_F(Mediabestand, Sporen)
{
    const fs::path twee =
        maak("twee.mkv", SINUS_23 + " -f lavfi -i \"aevalsrc=0.0223872*sin(2*PI*1000*t):s=48000:c=stereo:d=20\"" +
                             " -map 0 -map 1 -c:a flac");
    EXPECT_NEAR(meet(twee).waarden.geintegreerd.value_or(NAN), -23.0, 0.1);
    EXPECT_NEAR(meet(twee, 2).waarden.geintegreerd.value_or(NAN), -33.0, 0.1);
    EXPECT_NEAR(meet(twee, 2).waarden.geintegreerd.value_or(NAN), ffmpeg_ijking(twee, 2).i_lufs, 0.1);

    const fs::path wav = maak("een.wav", SINUS_23 + " -c:a pcm_s16le");
    const fs::path beeld = maak("beeld.mp4", "-f lavfi -i testsrc=s=160x120:d=2 -c:v libx264");
    const struct {
        fs::path pad;
        int spoor;
        const char* reden;
    } fouten[] = {
        {twee, 3, "geen geluidsspoor 3: er zijn er 2"},
        {wav, 2, "geen geluidsspoor 2: er is er een"},
        {beeld, 1, "het bestand bevat geen geluidsspoor"},
    };
    for (const auto& f : fouten) {
        try {
            meet(f.pad, f.spoor);
            ADD_FAILURE() << f.pad << " spoor " << f.spoor << " werd gemeten";
        } catch (const Leesfout& e) {
            EXPECT_STREQ(e.what(), f.reden);
        }
    }
}

// The text for a file in no known format names the formats that are read.
TEST_F(Mediabestand, OnbekendFormaatNoemtDeFormaten)
{
    const fs::path pad = map / "tekst.m4a";
    {
        std::ofstream uit(pad, std::ios::binary);
        for (int i = 0; i < 200; ++i)
            uit << "dit is geen geluid ";
    }
    try {
        Geluidsbestand b(pad);
        ADD_FAILURE() << "gelezen";
    } catch (const Leesfout& e) {
        const std::string tekst = e.what();
        for (const char* naam :
             {"geen geluidsbestand in een bekend formaat", "WAV", "FLAC", "MP3", "M4A/AAC", "MKV/WebM", "WMA"})
            EXPECT_NE(tekst.find(naam), std::string::npos) << naam << " in " << tekst;
    }
}

} // namespace
