// No devices at all (no JACK server reachable, no sound card) and no audio
// layer: the demo picture and the texts that say so.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "jack_wacht.h"
#include "steun/venster.h"
#include "ui/korrelatiebalk.h"

namespace {

TEST(InvoerLeeg, NoDeviceGivesTheDemoPicture)
{
    setenv("JACK_DEFAULT_SERVER", "korvel-invoer-niemand", 1);
    ASSERT_TRUE(start_geluidsbibliotheek());
    Meter m(Schalen(), echte_keuzes());
    EXPECT_TRUE(m.opname().ingangen().empty());
    ASSERT_EQ(kind<QComboBox>(&m, "ingang")->count(), 1);
    EXPECT_EQ(kind<QComboBox>(&m, "ingang")->currentText(), "geen ingang gevonden");
    EXPECT_EQ(tekst_van(&m, "status"), "geen ingang gevonden, proefbeeld");
    EXPECT_TRUE(m.opname().demo());
    kind<QPushButton>(&m, "reset")->click();
    emit kind<QComboBox>(&m, "ingang")->activated(kind<QComboBox>(&m, "ingang")->currentIndex());
    draai(0.3);
    EXPECT_FALSE(m.opname().bezig());
    EXPECT_EQ(tekst_van(&m, "status"), "geen ingang gevonden, proefbeeld");
    EXPECT_GT(m.stand().db()[0], -30.0); // the demo drive moves the needles
}

TEST(InvoerLeeg, NoAudioLayer)
{
    Startkeuzes keuzes;
    keuzes.apparaat = "3";
    Meter m(Schalen(), keuzes);
    ASSERT_EQ(kind<QComboBox>(&m, "ingang")->count(), 1);
    EXPECT_EQ(kind<QComboBox>(&m, "ingang")->currentText(), "geen audio, proefbeeld");
    EXPECT_EQ(tekst_van(&m, "status"), "proefbeeld, geen audio");
    EXPECT_TRUE(m.opname().demo());
    emit kind<QComboBox>(&m, "ingang")->activated(kind<QComboBox>(&m, "ingang")->currentIndex());
    draai(0.2);
    EXPECT_FALSE(m.opname().bezig());
    EXPECT_EQ(tekst_van(&m, "status"), "proefbeeld, geen audio");
}

} // namespace
