// The meter on Windows code paths with real audio: PortAudio's WASAPI host
// under Wine, whose PulseAudio driver reaches the tests' headless PipeWire.
// wasapi.sh plays a 0.2 sine into the default output before this runs; the
// WASAPI input on that output's monitor hears it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <optional>
#include <string>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/terugluisteren.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

bool is_wasapi(const PaDeviceInfo* d) { return Pa_GetHostApiInfo(d->hostApi)->type == paWASAPI; }

// The first WASAPI capture device whose name holds `deel` and is (or is not)
// a loopback device.
std::optional<int> wasapi_ingang(const std::string& deel, bool terugluister)
{
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount(); ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        const std::string naam = d->name;
        if (is_wasapi(d) && d->maxInputChannels > 0 && naam.find(deel) != std::string::npos &&
            (naam.find("[Loopback]") != std::string::npos) == terugluister)
            return i;
    }
    return std::nullopt;
}

struct Wasapi : ::testing::Test {
    static void SetUpTestSuite() { ASSERT_TRUE(start_geluidsbibliotheek()); }
    void TearDown() override
    {
        if (m) m->opname().sluit();
    }
    // The entry of device `index`, chosen as a user chooses it: by --device
    // (genoemd), or from the list, which a loopback run may redirect.
    void open(int index, bool loopback, bool genoemd = false)
    {
        m = std::make_unique<Meter>(Schalen(), echte_keuzes(genoemd ? std::optional(index) : std::nullopt, loopback));
        m->show();
        const auto klaar = [&] { return !m->opname().bezig() && tekst_van(m.get(), "status") != "bron openen"; };
        ASSERT_TRUE(wacht_tot(klaar, 10.0));
        if (genoemd) return;
        auto* lijst = kind<QComboBox>(m.get(), "ingang");
        for (int i = 0; i < lijst->count(); ++i) {
            if (m->opname().ingangen()[static_cast<std::size_t>(i)].index != index) continue;
            lijst->setCurrentIndex(i);
            emit lijst->activated(i);
        }
        ASSERT_TRUE(wacht_tot(klaar, 10.0));
    }
    std::string status() const { return tekst_van(m.get(), "status").toStdString(); }
    std::unique_ptr<Meter> m;
};

TEST_F(Wasapi, MonitorInputReadsTheSinesPeak)
{
    const auto monitor = wasapi_ingang("Monitor of", false);
    ASSERT_TRUE(monitor) << "no WASAPI monitor input";
    open(*monitor, false);
    ASSERT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    ASSERT_TRUE(wacht_tot(
        [&] { return tekst_van(m.get(), "piek_l") == "-14.0" && tekst_van(m.get(), "piek_r") == "-14.0"; }, 10.0))
        << tekst_van(m.get(), "piek_l").toStdString() << " " << tekst_van(m.get(), "piek_r").toStdString();
    EXPECT_EQ(m->opname().meting().kanalen[0].a.load() > 0.19, true);
}

// With --loopback a WASAPI input gives way to the default output's loopback
// device. This Wine refuses to open loopback devices, so what is checked is
// the choice and that the failure is told as such.
TEST_F(Wasapi, LoopbackOpensTheDefaultOutputsLoopbackDevice)
{
    const auto monitor = wasapi_ingang("Monitor of", false);
    ASSERT_TRUE(monitor);
    const PaHostApiInfo* h = Pa_GetHostApiInfo(Pa_HostApiTypeIdToHostApiIndex(paWASAPI));
    ASSERT_NE(h->defaultOutputDevice, paNoDevice);
    const std::string uitgang = Pa_GetDeviceInfo(h->defaultOutputDevice)->name;

    const Terugluisteren terug;
    const int gekozen = terug.te_openen(*monitor, Keuzegrond::start);
    EXPECT_EQ(Pa_GetDeviceInfo(gekozen)->name, uitgang + " [Loopback]");
    EXPECT_TRUE(terug.meet_uitgang(gekozen));
    EXPECT_FALSE(terug.meet_uitgang(*monitor));

    open(*monitor, true);
    const std::string s = status();
    EXPECT_TRUE(s.starts_with("ingang mislukt: ") || s.ends_with(", meet de uitgang")) << s;
}

// An MME input cannot loop back either: with --loopback it gives way to the
// default output's loopback device as well (MME's entries come first, so a
// fresh start meets one), unless --device named it; then it is measured
// itself, and the status says so.
TEST_F(Wasapi, MmeInputGivesWayUnlessNamed)
{
    std::optional<int> mme;
    for (PaDeviceIndex i = 0; i < Pa_GetDeviceCount() && !mme; ++i) {
        const PaDeviceInfo* d = Pa_GetDeviceInfo(i);
        if (Pa_GetHostApiInfo(d->hostApi)->type == paMME && d->maxInputChannels > 0) mme = i;
    }
    ASSERT_TRUE(mme);
    const PaHostApiInfo* h = Pa_GetHostApiInfo(Pa_HostApiTypeIdToHostApiIndex(paWASAPI));
    ASSERT_NE(h->defaultOutputDevice, paNoDevice);
    const std::string uitgang = Pa_GetDeviceInfo(h->defaultOutputDevice)->name;

    const Terugluisteren terug;
    EXPECT_EQ(Pa_GetDeviceInfo(terug.te_openen(*mme, Keuzegrond::start))->name, uitgang + " [Loopback]");
    EXPECT_EQ(terug.te_openen(*mme, Keuzegrond::opdrachtregel), *mme);

    open(*mme, true);
    const std::string s = status();
    EXPECT_TRUE(s.starts_with("ingang mislukt: ") || s.ends_with(", meet de uitgang")) << s;
    m->opname().sluit();

    open(*mme, true, true);
    EXPECT_TRUE(status().ends_with(", meet de ingang: geen terugluisteren")) << status();
}

} // namespace
