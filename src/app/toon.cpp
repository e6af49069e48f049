#include "app/toon.h"

Toon::Toon(QObject* ouder) : QObject(ouder) {}

void Toon::zet_audio(bool heeft_audio)
{
    bekend = true;
    uitgang.zet_audio(heeft_audio);
    speel();
}

void Toon::zet_gewenst(bool aan, double db)
{
    wens = aan;
    niveau = db;
    speel();
}

void Toon::zet_niveau(double db)
{
    niveau = db;
    uitgang.zet_niveau(db);
}

void Toon::pauzeer()
{
    gepauzeerd = true;
    uitgang.stop();
}

void Toon::hervat()
{
    if (!gepauzeerd) return;
    gepauzeerd = false;
    speel();
}

void Toon::speel()
{
    uitgang.stop();
    if (!wens || !bekend || gepauzeerd) return;
    if (auto fout = uitgang.start(niveau)) laat_vallen(QString::fromStdString(*fout));
}

void Toon::bewaak()
{
    if (!uitgang.weg()) return;
    uitgang.stop();
    laat_vallen(QStringLiteral("uitgang viel weg, toon gestopt"));
}

void Toon::laat_vallen(const QString& reden)
{
    wens = false;
    emit uitgevallen(reden);
}
