// The window's silence lamp and log, without a stream: the lamp beside the
// over lamp only with --silence, a threshold from the settings file refused
// with a message, and the log's lines, its failure told once and its return.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/logboek.h"
#include "metering/logregel.h"
#include "settings/instellingen.h"
#include "steun/bestand.h"
#include "steun/venster.h"
#include "ui/rapporttekening.h"
#include "ui/statusregel.h"
#include "ui/thema.h"

namespace {

namespace fs = std::filesystem;

// Windows with a silence lamp and a log, in a folder of the test's own.
struct Toezicht : Vensterproef {
    QTemporaryDir tmp;
    fs::path map = tmp.path().toStdString();
};

TEST_F(Toezicht, LampNaastDeOverlampAlleenMetStilte)
{
    auto zonder = getoond({});
    EXPECT_EQ(zonder->findChild<QLabel*>("stil"), nullptr);
    const QRect ovr = kind<QLabel>(zonder.get(), "ovr")->geometry();

    Startkeuzes k;
    k.stilte = 12;
    auto met = getoond(k);
    auto* stil = kind<QLabel>(met.get(), "stil");
    auto* over = kind<QLabel>(met.get(), "ovr");
    // The two lamps share the over lamp's place, side by side.
    EXPECT_EQ(over->geometry().topLeft(), ovr.topLeft());
    EXPECT_EQ(over->height(), ovr.height());
    EXPECT_EQ(stil->y(), ovr.y());
    EXPECT_EQ(stil->height(), ovr.height());
    EXPECT_GT(stil->x(), over->geometry().right());
    EXPECT_LE(stil->geometry().right(), ovr.right());
    EXPECT_EQ(stil->text(), "STIL");
    EXPECT_EQ(stil->palette().color(QPalette::Window), thema::OVER_UIT_ACHTER);

    // No stream, no silence, however long.
    tik(*met, 800);
    EXPECT_EQ(stil->palette().color(QPalette::Window), thema::OVER_UIT_ACHTER);
    EXPECT_EQ(status(*met).find("stilte"), std::string::npos);
}

TEST_F(Toezicht, DrempelUitDeInstellingen)
{
    Startkeuzes k;
    k.stilte = 5;
    for (const char* waarde : {"-5", "\"-40\"", "-200"}) {
        schrijf_instellingenbestand("{\"stilte_drempel\": " + std::string(waarde) + "}");
        auto m = getoond(k);
        EXPECT_NE(
            status(*m).find("stilte_drempel " + std::string(waarde) + " geweigerd (-120 tot -10 dBFS), -50 dBFS geldt"),
            std::string::npos)
            << status(*m);
        m->close();
        // The refused value stays in the file, to be put right there.
        EXPECT_EQ(lees_instellingen(instellingen_pad()).stilte_drempel, nlohmann::ordered_json::parse(waarde));
    }
    schrijf_instellingenbestand(R"({"stilte_drempel": -40})");
    EXPECT_EQ(status(*getoond(k)).find("geweigerd"), std::string::npos);
    // Without --silence the threshold is not used, and not judged.
    schrijf_instellingenbestand(R"({"stilte_drempel": 3})");
    EXPECT_EQ(status(*getoond({})).find("geweigerd"), std::string::npos);
}

TEST_F(Toezicht, LogEenRegelPerSecondeEnDeLaatsteBijHetSluiten)
{
    Startkeuzes k;
    k.stilte = 5;
    k.log = map / "log.csv";
    const std::int64_t begin = wand / 1000;
    auto m = getoond(k);
    tik(*m, 125); // 2.5 s
    m->close();
    std::istringstream regels(lees_bestand(map / "log.csv"));
    std::vector<std::string> alle;
    for (std::string r; std::getline(regels, r);)
        alle.push_back(r);
    ASSERT_EQ(alle.size(), 4u) << lees_bestand(map / "log.csv");
    EXPECT_EQ(alle[0],
              "tijd,piek_l_dbfs,piek_r_dbfs,over,m_lufs,s_lufs,i_lufs,lra_lu,tp_dbtp,stilte,ingang,weg,luidheid\r");
    // Nothing measured: empty peaks, the alarm off; the input named once.
    const auto tijd = [](std::int64_t s) { return log_tijd(s, QDateTime::fromSecsSinceEpoch(s).offsetFromUtc()); };
    EXPECT_EQ(alle[1], tijd(begin) + ",,,,,,,,,0,\"geen audio, proefbeeld\",0,\r");
    EXPECT_EQ(alle[2], tijd(begin + 1) + ",,,,,,,,,0,,0,\r");
    EXPECT_EQ(alle[3], tijd(begin + 2) + ",,,,,,,,,0,,0,\r");
}

TEST_F(Toezicht, LogDatNietKanWordtEenKeerGemeldEnHervat)
{
    Startkeuzes k;
    k.log = map / "later" / "log.csv";
    const std::int64_t begin = wand / 1000;
    auto m = getoond(k);
    tik(*m, 60);
    EXPECT_EQ(status(*m), "log niet te schrijven (map bestaat niet): " + k.log->string());
    // Said once: a later text is not pushed aside while the failure lasts.
    kind<Statusregel>(m.get(), "status")->zet_tekst("ander bericht");
    tik(*m, 100);
    EXPECT_EQ(status(*m), "ander bericht");
    fs::create_directories(map / "later");
    tik(*m, 50);
    EXPECT_EQ(status(*m), "log wordt weer geschreven: " + k.log->string());
    m->close();
    // The seconds that could not be written waited, and came in order.
    const auto tijd = [](std::int64_t s) { return log_tijd(s, QDateTime::fromSecsSinceEpoch(s).offsetFromUtc()); };
    std::istringstream regels(lees_bestand(*k.log));
    std::vector<std::string> alle;
    for (std::string r; std::getline(regels, r);)
        alle.push_back(r);
    ASSERT_EQ(alle.size(), 6u) << lees_bestand(*k.log);
    EXPECT_EQ(alle[0].substr(0, 5), "tijd,");
    for (std::size_t i = 1; i < alle.size(); ++i)
        EXPECT_EQ(alle[i].substr(0, alle[i].find(',')), tijd(begin + static_cast<std::int64_t>(i) - 1)) << i;
}

// Longer than the lines kept: the oldest are lost, and the text that says the
// log is written again counts them.
TEST_F(Toezicht, LogBewaartDeLaatsteRegels)
{
    Startkeuzes k;
    k.log = map / "later" / "log.csv";
    auto m = getoond(k);
    tik(*m, static_cast<int>(LOG_WACHT_MAX + 3) * 50);
    fs::create_directories(map / "later");
    tik(*m, 50);
    EXPECT_EQ(status(*m), "log wordt weer geschreven: " + k.log->string() + " (3 regels verloren)");
    m->close();
    std::istringstream regels(lees_bestand(*k.log));
    std::size_t aantal = 0;
    for (std::string r; std::getline(regels, r);)
        ++aantal;
    EXPECT_EQ(aantal, 1 + LOG_WACHT_MAX + 2) << "the header, the lines kept, the last two seconds";
}

// The end of a run while the file cannot take the lines waiting: they are
// tried once more after a pause, and when that fails too their loss is told.
TEST_F(Toezicht, LogBijHetSluitenNogEenKeerGeprobeerdEnVerliesGemeld)
{
    const fs::path log = map / "later" / "log.csv";
    Cyclusmeting c;
    c.ingang = "jack:system";
    const auto drie_seconden = [&](Logboek& boek) {
        for (std::int64_t ms = 0; ms < 3000; ms += 20)
            boek.stap(wand + ms, c);
    };
    const auto regels = [&] {
        std::istringstream in(lees_bestand(log));
        std::size_t aantal = 0;
        for (std::string r; std::getline(in, r);)
            ++aantal;
        return aantal;
    };
    {
        // The folder stays away: the three lines are lost, and it says so.
        Logboek boek(log);
        drie_seconden(boek);
        int pauzes = 0;
        const auto tekst = boek.sluit([&] { ++pauzes; });
        EXPECT_EQ(pauzes, 1);
        ASSERT_TRUE(tekst.has_value());
        EXPECT_EQ(tekst->toStdString(),
                  "log niet te schrijven bij het sluiten (map bestaat niet): 3 regels verloren: " + log.string());
    }
    {
        // It comes back during the pause: every line lands, and nothing is said.
        Logboek boek(log);
        drie_seconden(boek);
        EXPECT_EQ(boek.sluit([&] { fs::create_directories(log.parent_path()); }), std::nullopt);
        EXPECT_EQ(regels(), 4u) << "the header and three seconds";
    }
    {
        // A file that takes the lines needs no pause.
        Logboek boek(log);
        drie_seconden(boek);
        EXPECT_EQ(boek.sluit([] { ADD_FAILURE() << "paused without need"; }), std::nullopt);
        EXPECT_EQ(regels(), 7u);
    }
#ifdef _WIN32
    {
        // A spreadsheet holds the file, letting others only read, and lets go
        // during the pause.
        Logboek boek(log);
        HANDLE ander = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(ander, INVALID_HANDLE_VALUE);
        drie_seconden(boek);
        EXPECT_EQ(boek.sluit([&] { CloseHandle(ander); }), std::nullopt);
        EXPECT_EQ(regels(), 10u);
    }
#endif
}

// "Rapport" writes a PNG beside the log and says where; the end of a logged
// run with loudness writes one more. Nothing measured reads so.
TEST_F(Toezicht, RapportNaastHetLog)
{
    Startkeuzes k;
    k.luidheid = true;
    k.log = map / "uitzending.csv";
    auto m = getoond(k);
    tik(*m, 60);
    kind<QPushButton>(m.get(), "luid_rapport")->click();
    std::vector<fs::path> rapporten;
    for (const auto& e : fs::directory_iterator(map))
        if (e.path().extension() == ".png") rapporten.push_back(e.path());
    ASSERT_EQ(rapporten.size(), 1u);
    EXPECT_EQ(rapporten[0].filename().string().rfind("uitzending-rapport-", 0), 0u) << rapporten[0];
    EXPECT_EQ(status(*m), "rapport geschreven: " +
                              QDir::toNativeSeparators(QString::fromStdString(rapporten[0].string())).toStdString());
    const QImage beeld(QString::fromStdString(rapporten[0].string()));
    ASSERT_EQ(beeld.size(), QSize(RAPPORT_B, RAPPORT_H));
    EXPECT_EQ(beeld.pixelColor(rapport_oordeel().topLeft() + QPoint(5, 5)), thema::RAPPORT_RASTER);
    EXPECT_EQ(beeld.pixelColor(rapport_grafiek().left() + 5, rapport_rij(-23.0)), thema::RAPPORT_DOEL);

    kind<QPushButton>(m.get(), "luid_rapport")->click(); // the same second: a name of its own
    m->close();
    int aantal = 0;
    for (const auto& e : fs::directory_iterator(map))
        aantal += e.path().extension() == ".png";
    EXPECT_EQ(aantal, 3);
}

// Without --log the report goes to the documents folder, which a fresh
// account may not have yet: it is made. A folder that cannot be made is
// told with its reason.
TEST_F(Toezicht, RapportMaaktDeDocumentenmap)
{
#ifdef _WIN32
    GTEST_SKIP() << "Windows names the documents folder in its shell folders, not by HOME";
#endif
    const QByteArray oud_thuis = qgetenv("HOME");
    const QByteArray oud_documenten = qgetenv("XDG_DOCUMENTS_DIR");
    qunsetenv("XDG_DOCUMENTS_DIR");
    qputenv("HOME", QByteArray::fromStdString(map.string()));
    Startkeuzes k;
    k.luidheid = true;
    auto m = getoond(k);
    tik(*m, 60);
    const fs::path documenten =
        fs::path(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString());
    ASSERT_FALSE(fs::exists(documenten)) << documenten;
    kind<QPushButton>(m.get(), "luid_rapport")->click();
    EXPECT_EQ(status(*m).rfind("rapport geschreven: " + documenten.string() + "/korvel-rapport-", 0), 0u) << status(*m);
    EXPECT_TRUE(fs::is_directory(documenten));

    // A file where the folder should be.
    fs::remove_all(documenten);
    std::ofstream(documenten) << "geen map";
    kind<QPushButton>(m.get(), "luid_rapport")->click();
    EXPECT_EQ(status(*m).rfind("rapport niet te schrijven (map niet te maken): " + documenten.string(), 0), 0u)
        << status(*m);
    m->close();
    qputenv("HOME", oud_thuis);
    if (!oud_documenten.isNull()) qputenv("XDG_DOCUMENTS_DIR", oud_documenten);
}

} // namespace
