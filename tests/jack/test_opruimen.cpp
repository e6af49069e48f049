// Streams whose JACK server went away, on a server of this test's own: one of
// PortAudio's JACK host, which stops by itself, and one through ALSA's jack
// device, which runs on. Both are closed at once, and let go of what their
// callbacks write into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "audio/geluidsbibliotheek.h"
#include "audio/opruimen.h"
#include "jack_wacht.h"

namespace {

const std::string SERVER = "korvel-opruimen";

int niets(const void*, void*, unsigned long, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void*)
{
    return paContinue;
}

PaStream* open_invoer(int apparaat)
{
    const PaDeviceInfo* info = Pa_GetDeviceInfo(apparaat);
    PaStreamParameters p{};
    p.device = apparaat;
    p.channelCount = 2;
    p.sampleFormat = paFloat32;
    p.suggestedLatency = info->defaultLowInputLatency;
    PaStream* s = nullptr;
    if (Pa_OpenStream(&s, &p, nullptr, 48000, 256, paNoFlag, &niets, nullptr) != paNoError) return nullptr;
    if (Pa_StartStream(s) != paNoError) return nullptr;
    return s;
}

// Opens a capture stream on the device and stops the server under it.
PaStream* stroom_zonder_server(int apparaat)
{
    PaStream* s = open_invoer(apparaat);
    EXPECT_NE(s, nullptr);
    if (!s) return nullptr;
    EXPECT_EQ(Pa_IsStreamActive(s), 1);
    server("stop", SERVER);
    return s;
}

TEST(Opruimen, JackHostEnAlsaJackGesloten)
{
    setenv("JACK_DEFAULT_SERVER", SERVER.c_str(), 1);
    ASSERT_EQ(server("start", SERVER), 0);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto alsa_jack = apparaat("jack", "ALSA");
    const auto system = apparaat("system", "JACK");
    ASSERT_TRUE(alsa_jack && system);

    // PortAudio's JACK host first: its close no longer waits for the dead
    // server (ten minutes in the unmended PortAudio).
    PaStream* jack = stroom_zonder_server(*system);
    ASSERT_NE(jack, nullptr);
    ASSERT_TRUE(wacht_tot([&] { return Pa_IsStreamActive(jack) != 1; }, 10));
    auto houder = std::make_shared<int>(0);
    const std::weak_ptr<int> jack_houder = houder;
    EXPECT_EQ(ruim_op(jack, std::move(houder), true, 2.0), Einde::gesloten);
    EXPECT_TRUE(wacht_tot([&] { return jack_houder.expired(); }, 5));

    // ALSA's jack device, on a new server: its stream does not notice that
    // the server went away, and is stopped and closed as a live one.
    ASSERT_EQ(server("start", SERVER), 0);
    PaStream* alsa = stroom_zonder_server(*alsa_jack);
    ASSERT_NE(alsa, nullptr);
    houder = std::make_shared<int>(0);
    const std::weak_ptr<int> alsa_houder = houder;
    EXPECT_EQ(ruim_op(alsa, std::move(houder), true, -1), Einde::gesloten);
    EXPECT_TRUE(wacht_tot([&] { return alsa_houder.expired(); }, 5));
    server("stop", SERVER);
}

} // namespace
