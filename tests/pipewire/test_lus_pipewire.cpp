// --loopback on PipeWire: every entry that reaches the sound server measures the
// default output, whatever the default input is.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/terugluisteren.h"
#include "metering/decibel.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

TEST(LusPipewire, EveryServerEntryMeasuresTheDefaultOutput)
{
    PipewireGeluid geluid(0.2); // -14.0, into the default output; the default input is silent
    bereid_terugluisteren_voor();
    EXPECT_STREQ(std::getenv("PULSE_SOURCE"), "korvel-uit.monitor");
    ASSERT_TRUE(start_geluidsbibliotheek());

    Meter m(Schalen(), echte_keuzes(std::nullopt, true));
    for (const char* naam : {"pipewire", "pulse", "default"}) {
        SCOPED_TRACE(naam);
        const auto index = apparaat(naam, "ALSA");
        ASSERT_TRUE(index);
        ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
        kind<QComboBox>(&m, "ingang")
            ->setCurrentIndex(kind<QComboBox>(&m, "ingang")->findText(QString("%1: %2  [ALSA]").arg(*index).arg(naam)));
        emit kind<QComboBox>(&m, "ingang")->activated(kind<QComboBox>(&m, "ingang")->currentIndex());
        ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
        const QString status = tekst_van(&m, "status");
        EXPECT_TRUE(status.startsWith("actief, 2 kanaal(en), ")) << status.toStdString();
        EXPECT_TRUE(status.endsWith(" Hz, meet de uitgang")) << status.toStdString();
        kind<QPushButton>(&m, "reset")->click();
        EXPECT_TRUE(
            wacht_tot([&] { return tekst_van(&m, "piek_l") == "-14.0" && tekst_van(&m, "piek_r") == "-14.0"; }, 5))
            << tekst_van(&m, "piek_l").toStdString() << " " << tekst_van(&m, "piek_r").toStdString();
    }
    m.opname().sluit();
}

} // namespace
