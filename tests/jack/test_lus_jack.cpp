// --loopback on JACK: the meter's capture ports follow what feeds the playback
// ports, on PortAudio's JACK entry and on ALSA's "jack" device.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <unistd.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/terugluisteren.h"
#include "jack_klant.h"
#include "jack_wacht.h"
#include "metering/decibel.h"
#include "steun/venster.h"

namespace {

const QString UITGANG = "actief, 2 kanaal(en), 48000 Hz, meet de uitgang";

class TerugluisterenJack : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        bereid_terugluisteren_voor();
        ASSERT_TRUE(start_geluidsbibliotheek());
    }

    void SetUp() override
    {
        a = std::make_unique<JackKlant>("korvel-bron-a");
        b = std::make_unique<JackKlant>("korvel-bron-b");
        a->sinus(0.2); // -14.0
        b->sinus(0.5); // -6.0
        const auto system = apparaat("system", "JACK");
        ASSERT_TRUE(system);
        m = std::make_unique<Meter>(Schalen(), echte_keuzes(*system, true));
        ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 5));
    }
    void TearDown() override
    {
        // A failed set-up leaves no meter.
        if (m) m->opname().sluit();
        m.reset();
    }

    // Capture ports of the meter's own clients and what feeds each.
    std::vector<std::vector<std::string>> voeding(const std::string& patroon) const
    {
        std::vector<std::vector<std::string>> uit;
        for (const auto& p : a->poorten(patroon, JackPortIsInput)) {
            const jack_port_t* poort = jack_port_by_name(klant(), p.c_str());
            std::vector<std::string> bronnen;
            if (const char** lijst = jack_port_get_all_connections(klant(), poort)) {
                for (const char** q = lijst; *q; ++q)
                    bronnen.emplace_back(*q);
                jack_free(lijst);
            }
            std::sort(bronnen.begin(), bronnen.end());
            uit.push_back(bronnen);
        }
        return uit;
    }
    jack_client_t* klant() const { return eigen.get(); }

    // Both readouts once the peaks have settled on the current feed.
    std::array<QString, 2> uitlezing()
    {
        kind<QPushButton>(m.get(), "reset")->click();
        draai(1.0);
        return {tekst_van(m.get(), "piek_l"), tekst_van(m.get(), "piek_r")};
    }

    std::unique_ptr<JackKlant> a, b;
    std::unique_ptr<Meter> m;
    std::unique_ptr<jack_client_t, int (*)(jack_client_t*)> eigen{
        jack_client_open("korvel-kijker", JackNoStartServer, nullptr), jack_client_close};
};

TEST_F(TerugluisterenJack, JackEntryFollowsWhatFeedsThePlaybackPorts)
{
    EXPECT_EQ(tekst_van(m.get(), "status"), UITGANG);
    // PortAudio connects its inputs to the capture ports; loopback takes them off.
    using Voeding = std::vector<std::vector<std::string>>;
    EXPECT_TRUE(wacht_tot([&] { return voeding("^PortAudio:in_") == Voeding{{}, {}}; }, 2));

    for (const char* p : {"system:playback_1", "system:playback_2"})
        ASSERT_TRUE(a->verbind(a->uit(), p));
    ASSERT_TRUE(wacht_tot([&] { return voeding("^PortAudio:in_") == Voeding{{a->uit()}, {a->uit()}}; }, 2));
    EXPECT_EQ(uitlezing(), (std::array<QString, 2>{"-14.0", "-14.0"}));

    // The right side is fed by another client now: each side follows its own.
    ASSERT_TRUE(a->ontkoppel(a->uit(), "system:playback_2"));
    ASSERT_TRUE(b->verbind(b->uit(), "system:playback_2"));
    ASSERT_TRUE(wacht_tot([&] { return voeding("^PortAudio:in_") == Voeding{{a->uit()}, {b->uit()}}; }, 2));
    EXPECT_EQ(uitlezing(), (std::array<QString, 2>{"-14.0", " -6.0"}));

    // A connection made to the meter by hand is not measured in loopback.
    const auto in = a->poorten("^PortAudio:in_", JackPortIsInput);
    ASSERT_EQ(in.size(), 2u);
    ASSERT_TRUE(b->verbind(b->uit(), in[0]));
    EXPECT_TRUE(wacht_tot([&] { return voeding("^PortAudio:in_") == Voeding{{a->uit()}, {b->uit()}}; }, 2));
}

TEST_F(TerugluisterenJack, AlsaJackDeviceFollowsToo)
{
    const auto alsa_jack = apparaat("jack", "ALSA");
    ASSERT_TRUE(alsa_jack);
    for (const char* p : {"system:playback_1", "system:playback_2"})
        ASSERT_TRUE(b->verbind(b->uit(), p));
    kind<QComboBox>(m.get(), "ingang")
        ->setCurrentIndex(kind<QComboBox>(m.get(), "ingang")->findText(QString("%1: jack  [ALSA]").arg(*alsa_jack)));
    emit kind<QComboBox>(m.get(), "ingang")->activated(kind<QComboBox>(m.get(), "ingang")->currentIndex());
    ASSERT_TRUE(wacht_tot([&] { return !m->opname().bezig(); }, 5));
    EXPECT_EQ(tekst_van(m.get(), "status"), UITGANG);
    // ALSA's jack plugin names its capture client "{program}.C.{pid}.{n}".
    const std::string poorten = "\\.C\\." + std::to_string(getpid()) + "\\.[0-9]+:";
    using Voeding = std::vector<std::vector<std::string>>;
    ASSERT_TRUE(wacht_tot([&] { return voeding(poorten) == Voeding{{b->uit()}, {b->uit()}}; }, 2));
    EXPECT_EQ(uitlezing(), (std::array<QString, 2>{" -6.0", " -6.0"}));
}

} // namespace
