// An ALSA stream that stopped on an error: ALSA's pulse device on the private
// PipeWire, which is stopped under it. The stream is closed, so it lets go of
// what it holds. The PipeWire is started again afterwards for the other tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "audio/geluidsbibliotheek.h"
#include "audio/opruimen.h"
#include "steun/wacht.h"

namespace {

int niets(const void*, void*, unsigned long, const PaStreamCallbackTimeInfo*, PaStreamCallbackFlags, void*)
{
    return paContinue;
}

int pipewire(const char* actie)
{
    return std::system((std::string(KORVEL_PW_SCRIPT) + " " + actie + " " + std::getenv("XDG_RUNTIME_DIR")).c_str());
}

TEST(OpruimenPipewire, AlsaStroomDieOpEenFoutStopteWordtGesloten)
{
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);
    PaStreamParameters p{};
    p.device = *pulse;
    p.channelCount = 2;
    p.sampleFormat = paFloat32;
    p.suggestedLatency = Pa_GetDeviceInfo(*pulse)->defaultLowInputLatency;
    PaStream* s = nullptr;
    ASSERT_EQ(Pa_OpenStream(&s, &p, nullptr, 48000, 256, paNoFlag, &niets, nullptr), paNoError);
    ASSERT_EQ(Pa_StartStream(s), paNoError);

    struct WeerAan {
        ~WeerAan() { pipewire("start"); }
    } weer_aan;
    ASSERT_EQ(pipewire("stop"), 0);
    ASSERT_TRUE(wacht_tot([&] { return Pa_IsStreamActive(s) != 1; }, 10)) << "the stream runs on without its server";

    auto houder = std::make_shared<int>(0);
    const std::weak_ptr<int> gezien = houder;
    EXPECT_EQ(ruim_op(s, std::move(houder), true, -1), Einde::gesloten);
    EXPECT_TRUE(wacht_tot([&] { return gezien.expired(); }, 5));
}

} // namespace
