// Statustekst: what the status line says. The last text of the run's owners
// (the capture, the tone, the log, the report), with every refused setting
// told after it; while the silence alarm is on, the alarm's text instead.
#pragma once

#include <QString>
#include <optional>

class Statustekst {
public:
    void zet(const QString& laatste) { tekst_laatste = laatste; }
    void weiger(const QString& melding);
    // The alarm's text while it is on; none puts the last text back.
    void zet_alarm(std::optional<QString> alarm) { alarm_tekst = std::move(alarm); }

    QString tekst() const;
    const QString& laatste() const { return tekst_laatste; }

private:
    QString tekst_laatste;
    QString weigeringen; // "; "-separated
    std::optional<QString> alarm_tekst;
};
