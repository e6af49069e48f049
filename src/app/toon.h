// Toon: the reference tone on the output, and the one place that knows
// whether the user wants it. The wish waits while the audio layer starts and
// while the input list is read again (every stream closes then); a tone that
// cannot play, or stops by itself, drops the wish and says why.
#pragma once

#include <QObject>
#include <QString>

#include "audio/toonuitgang.h"

class Toon : public QObject {
    Q_OBJECT

public:
    explicit Toon(QObject* ouder = nullptr);

    // The audio layer has answered; a wish made before plays now.
    void zet_audio(bool heeft_audio);
    // The user's wish, at `db`.
    void zet_gewenst(bool aan, double db);
    bool gewenst() const { return wens; }
    // A new scale's level, for a tone that plays or the next one.
    void zet_niveau(double db);

    // The input list is read again: the tone's stream closes first, and
    // plays again once the list is there.
    void pauzeer();
    void hervat();

    // Once per display cycle: a tone that stopped by itself.
    void bewaak();

    // The end of the run.
    void stop() { uitgang.stop(); }

signals:
    // The wish was dropped, for this reason.
    void uitgevallen(const QString& reden);

private:
    void speel();
    void laat_vallen(const QString& reden);

    Toonuitgang uitgang;
    bool wens = false;
    bool bekend = false;   // the audio layer has answered
    bool gepauzeerd = false;
    double niveau = -9.0;
};
