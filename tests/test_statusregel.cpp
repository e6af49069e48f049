// The status line on its row of its own: every text the program shows there,
// at the widths the row has from the window's minimum up, reads whole (run
// again at the screen scales the desktops offer: Qt's scale factor changes
// how wide the font's text turns out).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "ui/indeling.h"
#include "ui/lettertype.h"
#include "ui/statusregel.h"

namespace {

// The longest of each kind of text the program shows, with names as long as
// they come: a report beside a log in a deep folder, a device name of a sound
// server, a refused setting after the stream's own text.
const char* const TEKSTEN[] = {
    "bron openen",
    "proefbeeld, geen audio",
    "actief, 2 kanaal(en), 48000 Hz, meet de uitgang",
    "actief, 2 kanaal(en), 192000 Hz, meet de ingang: geen terugluisteren",
    "ingang mislukt: het apparaat is bezet of er niet meer",
    "ingang weg: Family 17h/19h HD Audio Controller Analoog stereo [ALSA]; nu Ingebouwde audio Analoog stereo "
    "[PulseAudio]",
    "ingang weg: pipewire [ALSA]; geen ingang gevonden, proefbeeld",
    "rapport geschreven: /home/gebruiker/Documenten/korvel-rapport-20261217-213336.png",
    "rapport niet te schrijven: /home/gebruiker/opnamen/studio-a/ochtendprogramma-rapport-20261217-213336.png: "
    "toegang geweigerd",
    "log niet te schrijven (geen ruimte meer op het apparaat): /home/gebruiker/opnamen/studio-a/ochtendprogramma.csv",
    "log weer te schrijven: /home/gebruiker/opnamen/studio-a/ochtendprogramma.csv",
    "schaal \"Nordic N9 met eigen nul\" niet bruikbaar: de labels staan niet van laag naar hoog",
    "actief, 2 kanaal(en), 48000 Hz, meet de uitgang; stilte_drempel -200 geweigerd (-120 tot -10 dBFS), -50 dBFS "
    "geldt",
    "actief, 2 kanaal(en), 48000 Hz; eigen_doel_lufs moet een getal van -40 tot -5 zijn; geen eigen doel",
    "stilte 86400 s",
};

TEST(Statusregel, ElkeTekstIsHeelTeLezen)
{
    const double schaal = qApp->devicePixelRatio();
    Statusregel regel;
    regel.setFont(standaard_letter());
    regel.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (const int venster : {VENSTER_MIN_BREEDTE, 900, 1200}) {
        regel.resize(venster - 2 * VENSTER_MARGE, regel.sizeHint().height());
        for (const char* t : TEKSTEN) {
            const QString tekst = QString::fromUtf8(t);
            regel.zet_tekst(tekst);
            EXPECT_TRUE(regel.past()) << t << " at " << venster << " px, scale " << schaal;
            // Nothing lost at the breaks: the lines hold the text, and only
            // the blank at a break between words goes.
            EXPECT_EQ(regel.getoonde_regels().join("").remove(' '), QString(tekst).remove(' '))
                << t << " at " << venster << " px, scale " << schaal;
            EXPECT_TRUE(regel.toolTip().isEmpty()) << t;
        }
    }
}

TEST(Statusregel, EenLangPadBreektOokMiddenInEenWoord)
{
    Statusregel regel;
    regel.setFont(standaard_letter());
    regel.resize(250, regel.sizeHint().height());
    const QString pad = "/home/gebruiker/heel/diep/in/de/mappen/van/de/studio/rapport.png";
    ASSERT_GT(regel.fontMetrics().horizontalAdvance(pad), 250);
    regel.zet_tekst(pad);
    ASSERT_TRUE(regel.past()) << regel.getoonde_regels().join("|").toStdString();
    EXPECT_EQ(regel.getoonde_regels().size(), 2);
    EXPECT_EQ(regel.getoonde_regels().join("").remove(' '), QString(pad).remove(' '));
}

TEST(Statusregel, WatNietPastEindigtOpHetWeglatingstekenMetDeTekstAlsTip)
{
    Statusregel regel;
    regel.setFont(standaard_letter());
    regel.resize(150, regel.sizeHint().height());
    regel.show();
    const QString lang = "ingang mislukt: " + QString("de JACK-server viel weg; ").repeated(6);
    regel.zet_tekst(lang);
    EXPECT_FALSE(regel.past());
    ASSERT_EQ(regel.getoonde_regels().size(), Statusregel::REGELS);
    EXPECT_TRUE(regel.getoonde_regels().back().endsWith(QChar(0x2026)));
    EXPECT_EQ(regel.toolTip(), lang);
    // Wide enough again: whole, and the tooltip goes.
    regel.resize(3000, regel.sizeHint().height());
    EXPECT_TRUE(regel.past());
    EXPECT_TRUE(regel.toolTip().isEmpty());
}

TEST(Statusregel, TweeRegelsStaanOpHetScherm)
{
    Statusregel regel;
    regel.setFont(standaard_letter());
    QPalette pal = regel.palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    regel.setPalette(pal);
    regel.setAutoFillBackground(true);
    regel.resize(200, regel.sizeHint().height());
    regel.zet_tekst("rapport geschreven: /home/gebruiker/Documenten/korvel-rapport-20261217-213336.png");
    const QImage beeld = regel.grab().toImage();
    // Ink in the upper and in the lower half: the text stands on two lines.
    const auto inkt = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < beeld.width(); ++x)
                if (qGray(beeld.pixel(x, y)) > 128) return true;
        return false;
    };
    EXPECT_TRUE(inkt(0, beeld.height() / 2));
    EXPECT_TRUE(inkt(beeld.height() / 2, beeld.height()));
}

} // namespace
