// The silence that keeps an output playing while a capture records it, on
// real streams of the JACK server: PortAudio's JACK client registers a port
// for every channel of a stream it opens and unregisters it when the stream
// closes, so the order in which the server sees ports come and go is the
// order in which the streams open and close.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include <jack/jack.h>

#include "audio/audiodraad.h"
#include "audio/geluidsbibliotheek.h"
#include "audio/opruimen.h"
#include "audio/stille_uitgang.h"
#include "jack_wacht.h"

namespace {

int niets(const void*, void*, unsigned long, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void*)
{
    return paContinue;
}

// A JACK client that writes down PortAudio's ports as they come ("+in_0")
// and go ("-in_0").
class Poortlog {
public:
    Poortlog()
    {
        klant = jack_client_open("korvel-poortlog", JackNoStartServer, nullptr);
        if (!klant) return;
        jack_set_port_registration_callback(klant, &Poortlog::gemeld, this);
        jack_activate(klant);
    }
    ~Poortlog()
    {
        if (klant) jack_client_close(klant);
    }
    Poortlog(const Poortlog&) = delete;
    Poortlog& operator=(const Poortlog&) = delete;
    bool verbonden() const { return klant != nullptr; }

    std::vector<std::string> lees()
    {
        const std::lock_guard slot(slot_log);
        return log;
    }
    void wis()
    {
        const std::lock_guard slot(slot_log);
        log.clear();
    }

private:
    static void gemeld(jack_port_id_t id, int erbij, void* arg)
    {
        auto* self = static_cast<Poortlog*>(arg);
        const jack_port_t* poort = jack_port_by_id(self->klant, id);
        const std::string naam = poort ? jack_port_name(poort) : "";
        if (!naam.starts_with("PortAudio:")) return;
        const std::lock_guard slot(self->slot_log);
        self->log.push_back((erbij ? "+" : "-") + naam.substr(naam.find(':') + 1));
    }
    jack_client_t* klant = nullptr;
    std::mutex slot_log;
    std::vector<std::string> log;
};

// Where the log holds a port of this kind ("+out_", "-in_", ...): PortAudio
// numbers its ports on from stream to stream.
std::vector<long> plekken(const std::vector<std::string>& log, const std::string& soort)
{
    std::vector<long> p;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].starts_with(soort)) p.push_back(static_cast<long>(i));
    return p;
}

class StilleUitgangJack : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void SetUp() override
    {
        ASSERT_TRUE(log.verbonden());
        const auto s = apparaat("system", "JACK");
        ASSERT_TRUE(s);
        system = *s;
    }
    // Whether every logged port has gone again.
    bool alles_weg()
    {
        const auto l = log.lees();
        return std::count_if(l.begin(), l.end(), [](const std::string& r) { return r[0] == '+'; }) * 2 ==
               static_cast<long>(l.size());
    }
    Poortlog log;
    PaDeviceIndex system = paNoDevice;
};

// As the capture's open and close do it: the silence before the capture
// opens, the capture's close, then the silence's.
TEST_F(StilleUitgangJack, PlaysFromBeforeTheCaptureOpensUntilAfterItCloses)
{
    PaStream* opname = nullptr;
    bool speelde = false;
    audiodraad::doe_en_wacht(
        [&] {
            StilleUitgang wakker(system);
            speelde = wakker.speelt();
            PaStreamParameters p{};
            p.device = system;
            p.channelCount = 2;
            p.sampleFormat = paFloat32;
            p.suggestedLatency = Pa_GetDeviceInfo(system)->defaultLowInputLatency;
            if (Pa_OpenStream(&opname, &p, nullptr, 48000, 256, paNoFlag, &niets, nullptr) != paNoError ||
                Pa_StartStream(opname) != paNoError)
                return;
            wakker.blijf_bij(opname);
        },
        -1);
    ASSERT_TRUE(speelde);
    ASSERT_NE(opname, nullptr);
    // The silence outlived its object: it belongs to the capture now.
    ASSERT_TRUE(wacht_tot([&] { return plekken(log.lees(), "+in_").size() == 2; }, 5.0));
    EXPECT_FALSE(alles_weg());

    EXPECT_EQ(ruim_op(opname, nullptr, true, -1), Einde::gesloten);
    ASSERT_TRUE(wacht_tot([&] { return alles_weg(); }, 5.0));
    const auto l = log.lees();
    const auto erbij_uit = plekken(l, "+out_"), erbij_in = plekken(l, "+in_");
    const auto weg_uit = plekken(l, "-out_"), weg_in = plekken(l, "-in_");
    ASSERT_EQ(erbij_uit.size(), 2u) << ::testing::PrintToString(l);
    ASSERT_EQ(weg_in.size(), 2u) << ::testing::PrintToString(l);
    EXPECT_LT(erbij_uit.back(), erbij_in.front()) << ::testing::PrintToString(l);
    EXPECT_LT(weg_in.back(), weg_uit.front()) << ::testing::PrintToString(l);
}

// A capture that fails to open leaves no silence behind, and an output that
// is not needed (paNoDevice) opens nothing.
TEST_F(StilleUitgangJack, ClosesWhenTheCaptureFailsAndOpensNothingWithoutAnOutput)
{
    audiodraad::doe_en_wacht(
        [&] {
            const StilleUitgang niets_nodig(paNoDevice);
            EXPECT_FALSE(niets_nodig.speelt());
            const StilleUitgang wakker(system);
            EXPECT_TRUE(wakker.speelt());
            // The capture failed here: blijf_bij() is never reached.
        },
        -1);
    ASSERT_TRUE(wacht_tot([&] { return plekken(log.lees(), "-out_").size() == 2; }, 5.0))
        << ::testing::PrintToString(log.lees());
    EXPECT_TRUE(alles_weg());
    EXPECT_EQ(plekken(log.lees(), "+in_").size(), 0u);
}

} // namespace
