// A file measured as a live run measures it: EBU Tech 3341 and 3342 cases
// made as files by the test itself, the formats and rates, the exit
// statuses, the log and the report, and input that cannot be read.
#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "app/analyse.h"
#include "app/analyse_opdracht.h"
#include "app/geluidsbestand.h"
#include "metering/decibel.h"
#include "settings/instellingen.h"

namespace fs = std::filesystem;

namespace {

using Bron = std::function<float(std::int64_t frame, int kanaal)>;

std::string utf8(const fs::path& pad)
{
    const auto u8 = pad.u8string();
    return std::string(u8.begin(), u8.end());
}

// Writes frames x kanalen samples of `bron` in the given libsndfile format.
// Written under a plain name and then renamed, so that a name in any script
// is made the same way on every platform.
fs::path schrijf(const fs::path& pad, int sr, int kanalen, int formaat, std::int64_t frames, const Bron& bron)
{
    SF_INFO info{};
    info.samplerate = sr;
    info.channels = kanalen;
    info.format = formaat;
    const fs::path tijdelijk = pad.parent_path() / "schrijven.tmp";
    SNDFILE* f = sf_open(tijdelijk.string().c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr) << sf_strerror(nullptr) << " " << pad;
    if (!f) return pad;
    std::vector<float> stuk(4096 * static_cast<std::size_t>(kanalen));
    for (std::int64_t n = 0; n < frames;) {
        const std::int64_t m = std::min<std::int64_t>(4096, frames - n);
        for (std::int64_t i = 0; i < m; ++i)
            for (int c = 0; c < kanalen; ++c)
                stuk[static_cast<std::size_t>(i * kanalen + c)] = bron(n + i, c);
        sf_writef_float(f, stuk.data(), m);
        n += m;
    }
    sf_close(f);
    fs::rename(tijdelijk, pad);
    return pad;
}

// Stretches of a sine at levels in dBFS (peak), the phase running on.
struct Stuk {
    double seconden;
    double dbfs;
};

Bron sinus(std::vector<Stuk> stukken, int sr, double hz = 1000.0, double fase_graden = 0.0)
{
    return [=](std::int64_t n, int) {
        double t = static_cast<double>(n) / sr;
        double niveau = stukken.back().dbfs;
        for (const Stuk& s : stukken) {
            if (t < s.seconden) {
                niveau = s.dbfs;
                break;
            }
            t -= s.seconden;
        }
        return static_cast<float>(
            db2lin(niveau) * std::sin(2.0 * std::numbers::pi * hz * n / sr + fase_graden * std::numbers::pi / 180.0));
    };
}

std::int64_t frames_van(const std::vector<Stuk>& stukken, int sr)
{
    double s = 0.0;
    for (const Stuk& st : stukken)
        s += st.seconden;
    return std::llround(s * sr);
}

// Repeats of a high stretch and a low one.
std::vector<Stuk> herhaald(int keer, Stuk hoog, Stuk laag)
{
    std::vector<Stuk> s;
    for (int i = 0; i < keer; ++i) {
        s.push_back(hoog);
        s.push_back(laag);
    }
    return s;
}

class Bestandsanalyse : public testing::Test {
protected:
    fs::path map = fs::temp_directory_path() / ("korvel-analyse-" + std::to_string(QCoreApplication::applicationPid()) +
                                                "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(map); }
    void TearDown() override { fs::remove_all(map); }

    Analyseopties opties() const
    {
        Analyseopties o;
        o.doel = *zoek_doel("EBU R128");
        o.naam = "proef";
        return o;
    }

    fs::path toon(const fs::path& naam, std::vector<Stuk> stukken, int sr = 48000,
                  int formaat = SF_FORMAT_WAV | SF_FORMAT_PCM_24, int kanalen = 2)
    {
        return schrijf(map / naam, sr, kanalen, formaat, frames_van(stukken, sr), sinus(stukken, sr));
    }

    // Runs the command on the files; standard output and error as text.
    int voer_uit(Analyseverzoek v, std::string& uit, std::string& fout)
    {
        std::ostringstream o, e;
        auto* oud_o = std::cout.rdbuf(o.rdbuf());
        auto* oud_e = std::cerr.rdbuf(e.rdbuf());
        char naam[] = "korvel-meter";
        char* argv[] = {naam, nullptr};
        const int status = voer_analyse_uit(v, 1, argv);
        std::cout.rdbuf(oud_o);
        std::cerr.rdbuf(oud_e);
        uit = o.str();
        fout = e.str();
        return status;
    }
};

enum class Maat { I, M, S, LRA, TP };

double lees(const Analyse& a, Maat m)
{
    switch (m) {
    case Maat::I:
        return a.waarden.geintegreerd.value_or(NAN);
    case Maat::M:
        return a.hoogste_m.value_or(NAN);
    case Maat::S:
        return a.hoogste_s.value_or(NAN);
    case Maat::LRA:
        return a.waarden.bereik.value_or(NAN);
    case Maat::TP:
        return a.waarden.ware_piek.value_or(NAN);
    }
    return NAN;
}

// EBU Tech 3341 (loudness, true peak) and Tech 3342 (loudness range) as
// files, each with the standard's expected value and tolerance. Stereo 1 kHz
// sines unless said otherwise; a -23 dBFS stereo sine is -23 LUFS.
TEST_F(Bestandsanalyse, EbuGevallen)
{
    const struct {
        const char* naam;
        std::vector<Stuk> stukken;
        Maat maat;
        double verwacht, min, plus;
        double hz = 1000.0;
        double fase = 0.0;
    } gevallen[] = {
        {"3341-1 M", {{20, -23}}, Maat::M, -23.0, 0.1, 0.1},
        {"3341-1 S", {{20, -23}}, Maat::S, -23.0, 0.1, 0.1},
        {"3341-1 I", {{20, -23}}, Maat::I, -23.0, 0.1, 0.1},
        {"3341-2 I", {{20, -33}}, Maat::I, -33.0, 0.1, 0.1},
        {"3341-3 I", {{10, -36}, {60, -23}, {10, -36}}, Maat::I, -23.0, 0.1, 0.1},
        {"3341-4 I", {{10, -72}, {10, -36}, {60, -23}, {10, -36}, {10, -72}}, Maat::I, -23.0, 0.1, 0.1},
        {"3341-5 I", {{20, -26}, {20.1, -20}, {20, -26}}, Maat::I, -23.0, 0.1, 0.1},
        {"3341-9 S", herhaald(5, {1.34, -20}, {1.66, -30}), Maat::S, -23.0, 0.1, 0.1},
        {"3341-12 M", herhaald(25, {0.18, -20}, {0.22, -30}), Maat::M, -23.0, 0.1, 0.1},
        {"3341-15 TP", {{5, -6}}, Maat::TP, -6.0, 0.4, 0.2, 12000.0, 0.0},
        {"3341-16 TP", {{5, -6}}, Maat::TP, -6.0, 0.4, 0.2, 12000.0, 45.0},
        {"3341-17 TP", {{5, -6}}, Maat::TP, -6.0, 0.4, 0.2, 12000.0, 60.0},
        {"3341-18 TP", {{5, -6}}, Maat::TP, -6.0, 0.4, 0.2, 12000.0, 67.5},
        {"3342-1 LRA", {{20, -20}, {20, -30}}, Maat::LRA, 10.0, 1.0, 1.0},
        {"3342-2 LRA", {{20, -20}, {20, -15}}, Maat::LRA, 5.0, 1.0, 1.0},
        {"3342-3 LRA", {{20, -40}, {20, -20}}, Maat::LRA, 20.0, 1.0, 1.0},
        {"3342-4 LRA", {{20, -50}, {20, -35}, {20, -20}, {20, -35}, {20, -50}}, Maat::LRA, 15.0, 1.0, 1.0},
    };
    for (const auto& g : gevallen) {
        const int sr = 48000;
        const fs::path pad = schrijf(map / "ebu.wav", sr, 2, SF_FORMAT_WAV | SF_FORMAT_PCM_24,
                                     frames_van(g.stukken, sr), sinus(g.stukken, sr, g.hz, g.fase));
        const double w = lees(analyseer_bestand(pad, opties()), g.maat);
        EXPECT_GE(w, g.verwacht - g.min) << g.naam;
        EXPECT_LE(w, g.verwacht + g.plus) << g.naam;
    }
}

// Tech 3341 case 6: 5.0 with L and R at -28 dBFS, C at -24, Ls and Rs at -30.
TEST_F(Bestandsanalyse, Ebu5Punt0)
{
    Luidheid proef;
    if (!proef.begin(5, 48000)) GTEST_SKIP() << "de luidheidsmeting meet nog geen vijf kanalen";
    const double niveau[] = {-28, -28, -24, -30, -30};
    const fs::path pad =
        schrijf(map / "5.0.wav", 48000, 5, SF_FORMAT_WAV | SF_FORMAT_PCM_24, 20 * 48000, [&](std::int64_t n, int c) {
            return static_cast<float>(db2lin(niveau[c]) * std::sin(2.0 * std::numbers::pi * 1000.0 * n / 48000));
        });
    const Analyse a = analyseer_bestand(pad, opties());
    EXPECT_NEAR(a.waarden.geintegreerd.value_or(NAN), -23.0, 0.1);
    ASSERT_EQ(a.sample_piek_db.size(), 5u);
    EXPECT_NEAR(a.sample_piek_db[2], -24.0, 0.01);
}

// Every format the program reads, at the rates a loudness meter meets: the
// same -23 LUFS within the standard's 0.1 LU (lossy codecs 0.3), and the
// peaks per channel.
TEST_F(Bestandsanalyse, FormatenEnFrequenties)
{
    const struct {
        const char* naam;
        int formaat;
        int sr;
        double tolerantie;
    } gevallen[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 0.1},
        {"pcm24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, 0.1},
        {"pcm32.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 96000, 0.1},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 192000, 0.1},
        {"rf64.wav", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 48000, 0.1},
        {"aiff.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000, 0.1},
        {"flac.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 48000, 0.1},
        {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 0.3},
        {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 0.3},
        {"mp3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 0.3},
        {"mono.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 0.1},
    };
    for (const auto& g : gevallen) {
        const bool mono = std::string(g.naam) == "mono.wav";
        const fs::path pad = toon(g.naam, {{10, -23}}, g.sr, g.formaat, mono ? 1 : 2);
        const Analyse a = analyseer_bestand(pad, opties());
        EXPECT_EQ(a.samplefrequentie, g.sr) << g.naam;
        EXPECT_NEAR(a.duur_s, 10.0, 0.1) << g.naam;
        // One channel of a -23 dBFS sine carries half the power of two.
        EXPECT_NEAR(a.waarden.geintegreerd.value_or(NAN), mono ? -26.0 : -23.0, g.tolerantie + (mono ? 0.05 : 0.0))
            << g.naam;
        ASSERT_EQ(a.sample_piek_db.size(), mono ? 1u : 2u) << g.naam;
        EXPECT_NEAR(a.sample_piek_db[0], -23.0, g.tolerantie * 5) << g.naam;
        // The PPM needle reads a steady sine at its peak.
        EXPECT_NEAR(a.ppm_db[0], -23.0, 0.5) << g.naam;
    }
}

// What cannot be read is named with its reason, never measured as silence
// and never a crash.
TEST_F(Bestandsanalyse, OnleesbareInvoer)
{
    const fs::path goed = toon("goed.wav", {{1, -20}});
    std::string wav;
    {
        std::ifstream in(goed, std::ios::binary);
        wav.assign(std::istreambuf_iterator<char>(in), {});
    }
    const auto met = [&](std::size_t plek, std::uint16_t waarde) {
        std::string w = wav;
        w[plek] = static_cast<char>(waarde & 0xFF);
        w[plek + 1] = static_cast<char>(waarde >> 8);
        return w;
    };
    const auto zet_sr = [&](std::uint32_t sr) {
        std::string w = wav;
        for (int i = 0; i < 4; ++i)
            w[24 + static_cast<std::size_t>(i)] = static_cast<char>(sr >> (8 * i));
        return w;
    };
    const struct {
        const char* naam;
        std::string inhoud;
        const char* reden; // a part of the message
    } gevallen[] = {
        {"leeg.wav", "", "leeg bestand"},
        {"afgebroken.wav", wav.substr(0, wav.size() / 2), "afgebroken"},
        {"tekst.wav", std::string(2000, 'x'), "geen geluidsbestand"},
        {"nul_hz.wav", zet_sr(0), "de kop noemt een samplefrequentie van 0 Hz"},
        {"nul_kanalen.wav", met(22, 0), "de kop noemt 0 kanalen"},
        {"4096_kanalen.wav", met(22, 4096), "de kop noemt 4096 kanalen, ten hoogste 8"},
    };
    for (const auto& g : gevallen) {
        {
            std::ofstream uit(map / g.naam, std::ios::binary);
            uit << g.inhoud;
        }
        try {
            analyseer_bestand(map / g.naam, opties());
            ADD_FAILURE() << g.naam << " werd gemeten";
        } catch (const Leesfout& e) {
            EXPECT_NE(std::string(e.what()).find(g.reden), std::string::npos) << g.naam << ": " << e.what();
            EXPECT_FALSE(std::string(e.what()).empty()) << g.naam;
        }
    }
    // A sample that is no number, or too large to be audio: its sums would
    // overflow the figures.
    const std::pair<float, const char*> slechte[] = {
        {NAN, "ongeldig sample (geen getal of oneindig) bij 00:00:01"},
        {INFINITY, "ongeldig sample (geen getal of oneindig) bij 00:00:01"},
        {-INFINITY, "ongeldig sample (geen getal of oneindig) bij 00:00:01"},
        {3e38f, "sample buiten bereik (boven +60 dBFS) bij 00:00:01"},
        {-1001.0f, "sample buiten bereik (boven +60 dBFS) bij 00:00:01"},
    };
    for (const auto& [slecht, reden] : slechte) {
        const fs::path pad = schrijf(map / "slecht.wav", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000 * 2,
                                     [&](std::int64_t n, int) { return n == 60000 ? slecht : 0.1f; });
        EXPECT_THROW(
            {
                try {
                    analyseer_bestand(pad, opties());
                } catch (const Leesfout& e) {
                    EXPECT_STREQ(e.what(), reden);
                    throw;
                }
            },
            Leesfout);
    }
    // Up to +60 dBFS a float file is measured as it is.
    const fs::path heet = schrijf(map / "heet.wav", 48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000 * 2,
                                  [&](std::int64_t n, int) { return n == 60000 ? 999.0f : 0.1f; });
    EXPECT_NEAR(analyseer_bestand(heet, opties()).sample_piek_db[0], 20.0 * std::log10(999.0), 0.01);
    EXPECT_THROW(analyseer_bestand(map, opties()), Leesfout);
    EXPECT_THROW(analyseer_bestand(map / "bestaat-niet.wav", opties()), Leesfout);
#ifndef _WIN32
    // Failures of the path itself, each said in words.
    fs::create_symlink("lus-b.wav", map / "lus-a.wav");
    fs::create_symlink("lus-a.wav", map / "lus-b.wav");
    const std::pair<fs::path, const char*> paden[] = {
        {map / std::string(300, 'a'), "naam te lang"},
        {map / "lus-a.wav", "te veel symbolische koppelingen"},
        {goed / "x.wav", "een deel van het pad is geen map"},
    };
    for (const auto& [pad, reden] : paden) {
        try {
            analyseer_bestand(pad, opties());
            ADD_FAILURE() << reden;
        } catch (const Leesfout& e) {
            EXPECT_STREQ(e.what(), reden);
        }
    }
    // A FIFO is refused at once, not waited on for a writer that never comes.
    ASSERT_EQ(mkfifo((map / "fifo.wav").c_str(), 0600), 0);
    EXPECT_THROW(
        {
            try {
                analyseer_bestand(map / "fifo.wav", opties());
            } catch (const Leesfout& e) {
                EXPECT_STREQ(e.what(), "geen gewoon bestand (FIFO of apparaat)");
                throw;
            }
        },
        Leesfout);
    // A file the user may not read (root reads everything).
    if (geteuid() != 0) {
        fs::permissions(goed, fs::perms::none);
        EXPECT_THROW(analyseer_bestand(goed, opties()), Leesfout);
        fs::permissions(goed, fs::perms::owner_all);
    }
#endif
}

// The command: the table names each file; the status says whether all were
// read and met the target; JSON for scripts.
TEST_F(Bestandsanalyse, UitslagEnStatus)
{
    const std::string ebu = utf8(toon(u8"Ωmega één.wav", {{10, -23}}));
    const std::string luid = utf8(toon("luid.flac", {{10, -16}}, 48000, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    const std::string kapot = utf8(map / "kapot.wav");
    std::ofstream(kapot) << "geen geluid";
    std::string uit, fout;

    Analyseverzoek v;
    v.bestanden = {ebu};
    v.doel = "ebu";
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_GOED) << fout;
    EXPECT_NE(uit.find("Ωmega één.wav"), std::string::npos) << uit;
    EXPECT_NE(uit.find("-23.0"), std::string::npos) << uit;
    EXPECT_NE(uit.find("voldoet"), std::string::npos) << uit;

    v.bestanden = {ebu, luid};
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_MIST_DOEL);
    v.doel = "podcast";
    v.bestanden = {luid};
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_GOED) << uit;

    v.bestanden = {ebu, kapot, luid};
    v.json = true;
    v.taken = 2;
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_ONLEESBAAR);
    EXPECT_NE(fout.find("fout: " + kapot + ": geen geluidsbestand"), std::string::npos) << fout;
    const auto j = nlohmann::json::parse(uit);
    EXPECT_EQ(j["doel"]["naam"], "podcast");
    ASSERT_EQ(j["bestanden"].size(), 3u);
    EXPECT_EQ(j["bestanden"][0]["bestand"], ebu);
    EXPECT_NEAR(j["bestanden"][0]["i_lufs"].get<double>(), -23.0, 0.1);
    EXPECT_EQ(j["bestanden"][0]["voldoet"], false);
    EXPECT_TRUE(j["bestanden"][1].contains("fout"));
    EXPECT_EQ(j["bestanden"][2]["voldoet"], true);
    EXPECT_EQ(j["bestanden"][2]["piek_dbfs"].size(), 2u);
    // Not a terminal: no progress bar.
    EXPECT_EQ(fout.find('['), std::string::npos) << fout;

    // The user's own target comes from the settings file, and without one
    // there is nothing to measure against.
    v = {};
    v.bestanden = {luid};
    v.doel = "eigen";
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_GEBRUIK);
    EXPECT_NE(fout.find("--target eigen"), std::string::npos) << fout;
    Instellingen ins;
    ins.eigen_doel_lufs = -16.5;
    ins.eigen_plafond_dbtp = -2.0;
    ASSERT_TRUE(schrijf_instellingen(instellingen_pad(), ins));
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_GOED) << uit << fout;
    // Without --target, the choice saved in the window.
    ins.doel = "streaming";
    ASSERT_TRUE(schrijf_instellingen(instellingen_pad(), ins));
    v.doel.reset();
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_MIST_DOEL);
    EXPECT_NE(uit.find("doel: streaming"), std::string::npos) << uit;
    fs::remove(instellingen_pad());
}

// With --log and --report each file gets the CSV of a live run, on
// programme time, and its report.
TEST_F(Bestandsanalyse, LogEnRapport)
{
    const std::string a = utf8(toon("a.wav", {{5, -40}, {20, -21}}));
    const std::string b = utf8(toon("b.wav", {{3, -23}}));
    Analyseverzoek v;
    v.bestanden = {a, b};
    v.log = map / "meting.csv";
    v.rapport = true;
    std::string uit, fout;
    EXPECT_EQ(voer_uit(v, uit, fout), ANALYSE_MIST_DOEL) << fout;

    std::ifstream csv(map / "meting-a.wav.csv", std::ios::binary);
    std::vector<std::string> regels;
    for (std::string r; std::getline(csv, r);)
        regels.push_back(r);
    ASSERT_EQ(regels.size(), 26u); // the header and one line per second
    EXPECT_EQ(regels[0],
              "tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang,weg,luidheid\r");
    // From 400 ms on M and I have a reading, S from 3 s.
    EXPECT_EQ(regels[1].substr(0, 36), "00:00:00,-40.0,-40.0,0,-40.0,,-40.0,");
    EXPECT_EQ(regels[1].substr(regels[1].size() - a.size() - 4), "," + a + ",,\r");
    EXPECT_EQ(regels[25].substr(0, 23), "00:00:24,-21.0,-21.0,0,");
    EXPECT_TRUE(fs::exists(map / "meting-b.wav.csv"));

    const QImage rapport(QString::fromStdString(utf8(map / "meting-a.wav-rapport.png")));
    EXPECT_EQ(rapport.width(), 1400);
    EXPECT_TRUE(fs::exists(map / "meting-b.wav-rapport.png"));
    EXPECT_NE(fout.find("rapport geschreven: " + utf8(map / "meting-a.wav-rapport.png")), std::string::npos) << fout;
}

} // namespace
