// The engine without a window, as the headless run and any other front end
// use it: its texts reach the front end as signals (it prints nothing
// itself), a start choice that does not hold names where it came from, and a
// run without audio measures nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/meetkern.h"
#include "audio/opname.h"
#include "settings/instellingen.h"
#include "steun/eigen_mappen.h"
#include "steun/venster.h"

namespace {

struct Kern : ::testing::Test {
    std::unique_ptr<Meetkern> maak(Startkeuzes k)
    {
        k = testkeuzes(klok, std::move(k));
        k.wandklok = [] { return std::int64_t{1'797'468'000'000}; };
        return std::make_unique<Meetkern>(Schalen(), std::move(k));
    }
    EigenMappen mappen;
    Testklok klok;
};

TEST_F(Kern, TekstenGaanAlsSignalenNaarDeVoorkant)
{
    // A settings file with a value the engine refuses, and a command line
    // whose scale does not exist.
    std::ofstream(instellingen_pad()) << R"({"stilte_drempel": 5})";
    Startkeuzes k;
    k.stilte = 3;
    k.schaal = "Bestaat niet";
    auto kern = maak(k);
    std::vector<QString> berichten, regels;
    QObject::connect(kern.get(), &Meetkern::bericht, [&](const QString& t) { berichten.push_back(t); });
    QObject::connect(kern.get(), &Meetkern::voor_terminal, [&](const QString& t) { regels.push_back(t); });
    testing::internal::CaptureStdout();
    kern->begin();
    for (int i = 0; i < 10; ++i) {
        klok.nu += 20;
        kern->tik();
    }
    kern->sluit(std::nullopt);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    ASSERT_EQ(regels.size(), 2u);
    EXPECT_TRUE(regels[0].startsWith(QString::fromLatin1(INSTELLINGEN_BESTAND) + ": ")) << regels[0].toStdString();
    EXPECT_EQ(regels[1].toStdString(), "opdrachtregel: --scale \"Bestaat niet\" onbekend, \"TV broadcast\" geldt");
    // Every terminal line is a line of the run without a window too, beside
    // the status texts.
    EXPECT_GT(berichten.size(), regels.size());
    for (const auto& r : regels)
        EXPECT_NE(std::find(berichten.begin(), berichten.end(), r), berichten.end()) << r.toStdString();
}

TEST_F(Kern, ZonderAudioGeenMeting)
{
    Startkeuzes k;
    k.apparaat = "alsa:pipewire";
    auto kern = maak(k);
    kern->begin();
    klok.nu += 20;
    kern->tik();
    EXPECT_EQ(kern->status().toStdString(), "proefbeeld, geen audio");
    EXPECT_TRUE(kern->opname().demo());
    EXPECT_FALSE(kern->opname().verloren());
    EXPECT_EQ(kern->opname().sleutel(), "");
    kern->sluit(std::nullopt);
}

} // namespace
