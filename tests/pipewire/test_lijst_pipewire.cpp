// The input list follows the sound server: a sink loaded while the meter runs
// becomes an entry (its monitor) once the user opens the list, without a gap
// in the measurement before; the measured one unloaded falls back and says
// so; loaded again, the meter returns to it. With --loopback a new default
// output moves the measurement.
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

#include "audio/geluidsbibliotheek.h"
#include "audio/opname.h"
#include "audio/terugluisteren.h"
#include "steun/pipewire_geluid.h"
#include "steun/venster.h"
#include "steun/wacht.h"

namespace {

// A null sink of the test's own, as long as this lives.
class Nulsink {
public:
    explicit Nulsink(const QString& naam) : module(pactl({"load-module", "module-null-sink", "sink_name=" + naam})) {}
    ~Nulsink() { QProcess::execute("pactl", {"unload-module", QString::fromStdString(module)}); }
    Nulsink(const Nulsink&) = delete;
    Nulsink& operator=(const Nulsink&) = delete;

private:
    std::string module;
};

QComboBox* lijst(const Meter& m) { return kind<QComboBox>(&m, "ingang"); }

// Position of the entry with this name and host API, or -1.
int positie(const Meter& m, const QString& naam)
{
    for (int i = 0; i < lijst(m)->count(); ++i)
        if (lijst(m)->itemText(i).section(": ", 1) == naam) return i;
    return -1;
}

bool leest(Meter& m, const char* waarde)
{
    kind<QPushButton>(&m, "reset")->click();
    return wacht_tot([&] { return tekst_van(&m, "piek_l") == waarde && tekst_van(&m, "piek_r") == waarde; }, 5);
}

void kies(Meter& m, int i)
{
    lijst(m)->setCurrentIndex(i);
    emit lijst(m)->activated(i);
}

// The monitor of the new sink, under the name the desktop gives it.
const QString NIEUW = "Monitor of korvel-lijst Audio/Sink sink  [PulseAudio]";

TEST(LijstPipewire, ASinkComesGoesAndComesBack)
{
    ASSERT_TRUE(start_geluidsbibliotheek());
    Meter m(Schalen(), echte_keuzes());
    auto status = [&] { return tekst_van(&m, "status"); };
    ASSERT_TRUE(wacht_tot([&] { return status().startsWith("actief, "); }, 5)) << status().toStdString();
    const QString eerst = lijst(m)->currentText();

    auto sink = std::make_unique<Nulsink>("korvel-lijst");
    auto toon = std::make_unique<Sinus>("korvel-lijst");
    // The measurement runs on: no gap, and the list is read only when opened.
    QStringList teksten;
    QObject::connect(&m.opname(), &Opname::status, [&](const QString& t) { teksten << t; });
    draai(1.0);
    EXPECT_TRUE(teksten.empty()) << teksten.join(" | ").toStdString();
    EXPECT_EQ(positie(m, NIEUW), -1);
    lijst(m)->showPopup();
    ASSERT_TRUE(wacht_tot([&] { return positie(m, NIEUW) >= 0 && !m.opname().bezig(); }, 10));
    lijst(m)->hidePopup();
    EXPECT_EQ(lijst(m)->currentText().section(": ", 1), eerst.section(": ", 1));
    EXPECT_TRUE(status().startsWith("actief, ")) << status().toStdString();

    kies(m, positie(m, NIEUW));
    ASSERT_TRUE(wacht_tot([&] { return !m.opname().bezig(); }, 5));
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_TRUE(leest(m, "-14.0")) << tekst_van(&m, "piek_l").toStdString();

    // Unloaded while measured: the entry goes, a stand-in is measured.
    teksten.clear();
    // The tone ends first: the sound server would move its stream to another
    // sink and bring it back with this one, to play beside the next tone.
    toon.reset();
    sink.reset();
    ASSERT_TRUE(wacht_tot([&] { return positie(m, NIEUW) < 0 && !m.opname().bezig(); }, 10)) << status().toStdString();
    const auto weg = teksten.filter("ingang weg: ");
    ASSERT_FALSE(weg.empty()) << teksten.join(" | ").toStdString();
    EXPECT_TRUE(weg.front().startsWith("ingang weg: " + NIEUW + "; nu ")) << weg.front().toStdString();
    EXPECT_TRUE(status().startsWith("actief, ")) << status().toStdString();

    // Back: the meter returns to the user's choice by itself.
    sink = std::make_unique<Nulsink>("korvel-lijst");
    Sinus weer("korvel-lijst");
    ASSERT_TRUE(wacht_tot([&] { return lijst(m)->currentText().section(": ", 1) == NIEUW && !m.opname().bezig(); }, 10))
        << status().toStdString();
    EXPECT_EQ(status(), "actief, 2 kanaal(en), 48000 Hz");
    EXPECT_TRUE(leest(m, "-14.0")) << tekst_van(&m, "piek_l").toStdString();
    m.opname().sluit();
}

TEST(LijstPipewire, LoopbackFollowsTheDefaultOutput)
{
    Nulsink stil("korvel-stil");
    Nulsink luid("korvel-luid");
    zet_standaard("sink", "korvel-stil");
    Sinus toon("korvel-luid");
    bereid_terugluisteren_voor();
    ASSERT_TRUE(start_geluidsbibliotheek());
    const auto pulse = apparaat("pulse", "ALSA");
    ASSERT_TRUE(pulse);

    Meter m(Schalen(), echte_keuzes(*pulse, true));
    auto status = [&] { return tekst_van(&m, "status"); };
    ASSERT_TRUE(wacht_tot([&] { return status().endsWith(", meet de uitgang"); }, 5)) << status().toStdString();
    draai(1.0);
    EXPECT_TRUE(leest(m, "<-60")) << tekst_van(&m, "piek_l").toStdString();

    zet_standaard("sink", "korvel-luid");
    // The new default comes as a burst of sink and source events, which the
    // meter follows with a re-read of the list once they quiet down: the test
    // waits for the whole state it checks, the level, the status line and the
    // entry, with no open under way.
    ASSERT_TRUE(wacht_tot(
        [&] {
            return tekst_van(&m, "piek_l") == "-14.0" && status().endsWith(", meet de uitgang") &&
                   lijst(m)->currentText().section(": ", 1) == "pulse  [ALSA]" && !m.opname().bezig();
        },
        10))
        << status().toStdString() << " " << tekst_van(&m, "piek_l").toStdString();
    EXPECT_TRUE(status().endsWith(", meet de uitgang")) << status().toStdString();
    EXPECT_EQ(lijst(m)->currentText().section(": ", 1), "pulse  [ALSA]");
    EXPECT_TRUE(leest(m, "-14.0")) << tekst_van(&m, "piek_l").toStdString();
    m.opname().sluit();
}

} // namespace
