// --loopback on PipeWire: every entry that reaches the sound server measures the
// default output, whatever the default input is.
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "audio/audiolaag.h"
#include "audio/terugluisteren.h"
#include "meter.h"
#include "steun/pipewire_geluid.h"
#include "steun/wacht.h"

namespace {

TEST(LusPipewire, EveryServerEntryMeasuresTheDefaultOutput)
{
    PipewireGeluid geluid(0.2); // -14.0, into the default output; the default input is silent
    bereid_terugluisteren_voor();
    EXPECT_STREQ(std::getenv("PULSE_SOURCE"), "korvel-uit.monitor");
    ASSERT_TRUE(start_audiolaag());

    Meter m(std::nullopt, "ppm", true, std::nullopt, true);
    for (const char* naam : {"pipewire", "pulse", "default"}) {
        SCOPED_TRACE(naam);
        const auto index = apparaat(naam, "ALSA");
        ASSERT_TRUE(index);
        ASSERT_TRUE(wacht_tot([&] { return !m.bezig; }, 5));
        m.keuze->setCurrentIndex(m.keuze->findText(QString("%1: %2  [ALSA]").arg(*index).arg(naam)));
        m.start_stream();
        ASSERT_TRUE(wacht_tot([&] { return !m.bezig; }, 5));
        const QString status = m.status->text();
        EXPECT_TRUE(status.startsWith("actief, 2 kanaal(en), ")) << status.toStdString();
        EXPECT_TRUE(status.endsWith(" Hz, meet de uitgang")) << status.toStdString();
        m.reset_piek();
        EXPECT_TRUE(wacht_tot([&] { return m.lbl_db[0]->text() == "-14.0" && m.lbl_db[1]->text() == "-14.0"; }, 5))
            << m.lbl_db[0]->text().toStdString() << " " << m.lbl_db[1]->text().toStdString();
    }
    m.sluit_invoer();
}

} // namespace
