#include "ui/laag.h"

#include <QWidget>

void geef_laag(QWidget* w, std::unique_ptr<Laag>& laag, Laag::Tekenaar tekenaar)
{
    if (laag || !lagen_mogelijk()) return;
    laag = maak_laag(w, std::move(tekenaar));
    if (laag) w->setUpdatesEnabled(false);
}

void neem_laag(QWidget* w, std::unique_ptr<Laag>& laag)
{
    if (!laag) return;
    laag.reset();
    w->setUpdatesEnabled(true);
}
