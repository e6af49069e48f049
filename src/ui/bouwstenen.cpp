#include "ui/bouwstenen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "ui/lettertype.h"
#include "ui/rij.h"
#include "ui/thema.h"

void kleur(QWidget* w, QColor achter, QColor voor)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, achter);
    pal.setColor(QPalette::WindowText, voor);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

QFrame* frame(QWidget* ouder, QColor achter, std::optional<QColor> rand)
{
    auto* f = new QFrame(ouder);
    vorm_frame(f, achter, rand);
    return f;
}

void vorm_frame(QFrame* f, QColor achter, std::optional<QColor> rand)
{
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, achter);
    if (rand) {
        // A plain box frame draws its outline in the WindowText colour.
        pal.setColor(QPalette::WindowText, *rand);
        f->setFrameStyle(QFrame::Box | QFrame::Plain);
        f->setLineWidth(1);
    }
    f->setPalette(pal);
    f->setAutoFillBackground(true);
    new Rij(f);
}

QFrame* vaste_frame(QWidget* ouder, int b, int h)
{
    auto* f = new QFrame(ouder);
    kleur(f, thema::PANEEL, thema::PANEEL);
    f->setFixedSize(b, h);
    return f;
}

QLabel* etiket(QWidget* ouder, const QString& tekst, QColor achter, QColor voor)
{
    auto* l = new QLabel(tekst, ouder);
    kleur(l, achter, voor);
    return l;
}

Rij* rij(QWidget* w) { return static_cast<Rij*>(w->layout()); }

int tekens(const QWidget* w, int n) { return n * w->fontMetrics().horizontalAdvance(QLatin1Char('0')); }

QComboBox* keuzelijst(QWidget* ouder, int breedte, QComboBox* lijst, int minste)
{
    QComboBox* c = lijst ? lijst : new QComboBox(ouder);
    c->setEditable(false);
    QStyleOptionComboBox optie;
    optie.initFrom(c);
    const auto maat = [&](int n) {
        const QSize inhoud(tekens(c, n), c->fontMetrics().height());
        return c->style()->sizeFromContents(QStyle::CT_ComboBox, &optie, inhoud, c).width();
    };
    if (minste > 0) {
        c->setMinimumWidth(maat(minste));
        c->setMaximumWidth(maat(breedte));
    } else {
        c->setFixedWidth(maat(breedte));
    }
    return c;
}

QCheckBox* vinkje(QWidget* ouder, QStyle* stijl)
{
    auto* v = new QCheckBox(ouder);
    v->setStyle(stijl);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Window, thema::VENSTER);
    pal.setColor(QPalette::WindowText, thema::ETIKET);
    pal.setColor(QPalette::Base, thema::VELD);
    pal.setColor(QPalette::Text, thema::ETIKET);
    v->setPalette(pal);
    v->setBackgroundRole(QPalette::Window);
    v->setAutoFillBackground(true);
    return v;
}

QPushButton* paneelknop(QWidget* ouder, const QString& tekst, const char* naam, QStyle* stijl, int breedte)
{
    auto* k = new QPushButton(tekst, ouder);
    k->setObjectName(naam);
    k->setStyle(stijl);
    k->setFont(segoe(8));
    QPalette pal = k->palette();
    pal.setColor(QPalette::Button, thema::KNOP);
    pal.setColor(QPalette::ButtonText, thema::KNOP_TEKST);
    k->setPalette(pal);
    // Never narrower than its text with a character's room at each end: a
    // text in wide letters ("Rapport") would touch the edges of a button
    // counted in digits.
    k->setFixedWidth(std::max(tekens(k, breedte), k->fontMetrics().horizontalAdvance(tekst) + tekens(k, 2)));
    k->setCursor(Qt::PointingHandCursor);
    return k;
}
