#include "ui/rij.h"

#include <QWidget>
#include <algorithm>

namespace {

bool langs(Rij::Kant k) { return k != Rij::Kant::boven; }

} // namespace

Rij::Rij(QWidget* ouder) : QLayout(ouder)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

Rij::~Rij()
{
    for (Plek& p : plekken)
        delete p.item;
}

void Rij::voeg_toe(QWidget* w, Kant kant, Marges marges, bool vul, bool groei)
{
    addWidget(w);
    Plek& p = plekken.back();
    p.kant = kant;
    p.marges = marges;
    p.vul = vul;
    p.groei = groei;
}

void Rij::addItem(QLayoutItem* item) { plekken.push_back({item, Kant::links, {}, false, false}); }

int Rij::count() const { return static_cast<int>(plekken.size()); }

QLayoutItem* Rij::itemAt(int i) const
{
    return i >= 0 && i < count() ? plekken[static_cast<std::size_t>(i)].item : nullptr;
}

QLayoutItem* Rij::takeAt(int i)
{
    if (i < 0 || i >= count()) return nullptr;
    QLayoutItem* item = plekken[static_cast<std::size_t>(i)].item;
    plekken.erase(plekken.begin() + i);
    return item;
}

// The size that holds every item at its requested size: items along a line
// add their widths, stacked items add their heights, and each grows the other
// direction to what it needs beside the items before it.
QSize Rij::sizeHint() const
{
    int b = 0, h = 0, gebruikt_b = 0, gebruikt_h = 0;
    for (const Plek& p : plekken) {
        if (p.item->isEmpty()) continue;
        const QSize v = p.item->sizeHint();
        const int mb = p.marges.links + p.marges.rechts;
        const int mh = p.marges.boven + p.marges.onder;
        if (langs(p.kant)) {
            h = std::max(h, gebruikt_h + v.height() + mh);
            gebruikt_b += v.width() + mb;
        } else {
            b = std::max(b, gebruikt_b + v.width() + mb);
            gebruikt_h += v.height() + mh;
        }
    }
    const QMargins m = contentsMargins();
    return {std::max(b, gebruikt_b) + m.left() + m.right(), std::max(h, gebruikt_h) + m.top() + m.bottom()};
}

// Items may be squeezed down to nothing, so only the line's height is a minimum.
QSize Rij::minimumSize() const { return {0, sizeHint().height()}; }

void Rij::setGeometry(const QRect& r)
{
    QLayout::setGeometry(r);
    QRect holte = contentsRect();

    for (std::size_t i = 0; i < plekken.size(); ++i) {
        const Plek& p = plekken[i];
        if (p.item->isEmpty()) continue;
        const Marges& m = p.marges;
        const QSize v = p.item->sizeHint();
        QRect vak; // the item's slot, margins included
        if (langs(p.kant)) {
            int b = v.width() + m.links + m.rechts;
            if (p.groei) {
                int gevraagd = 0;
                for (std::size_t j = i; j < plekken.size(); ++j) {
                    const Plek& q = plekken[j];
                    if (!q.item->isEmpty() && langs(q.kant))
                        gevraagd += q.item->sizeHint().width() + q.marges.links + q.marges.rechts;
                }
                // Short of room, the expanding item gives way first, down to
                // its minimum; it grows no further than its maximum.
                b = std::clamp(b + holte.width() - gevraagd, p.item->minimumSize().width() + m.links + m.rechts,
                               std::max(b, p.item->maximumSize().width() + m.links + m.rechts));
            }
            b = std::clamp(b, 0, std::max(0, holte.width()));
            if (p.kant == Kant::links) {
                vak = QRect(holte.left(), holte.top(), b, holte.height());
                holte.setLeft(holte.left() + b);
            } else {
                vak = QRect(holte.right() + 1 - b, holte.top(), b, holte.height());
                holte.setRight(holte.right() - b);
            }
        } else {
            const int h = std::clamp(v.height() + m.boven + m.onder, 0, std::max(0, holte.height()));
            vak = QRect(holte.left(), holte.top(), holte.width(), h);
            holte.setTop(holte.top() + h);
        }

        QRect binnen = vak.adjusted(m.links, m.boven, -m.rechts, -m.onder);
        binnen.setWidth(std::max(0, binnen.width()));
        binnen.setHeight(std::max(0, binnen.height()));
        // Along the line an item keeps its own size (an expanding one takes
        // its whole slot); across it, it is centred unless it fills.
        QSize maat = binnen.size();
        if (langs(p.kant)) {
            if (!p.groei) maat.setWidth(std::min(v.width(), binnen.width()));
            if (!p.vul) maat.setHeight(std::min(v.height(), binnen.height()));
        } else {
            if (!p.vul) maat.setWidth(std::min(v.width(), binnen.width()));
            maat.setHeight(std::min(v.height(), binnen.height()));
        }
        const QPoint hoek(binnen.left() + (binnen.width() - maat.width()) / 2,
                          binnen.top() + (binnen.height() - maat.height()) / 2);
        p.item->setGeometry(QRect(hoek, maat));
    }
}
