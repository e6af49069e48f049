// Meter: the program's window. It builds the panels and wires them to the
// engine (Meetkern): the controls tell the engine what the user asks, and
// each display cycle the panels show what the engine measured. It holds no
// state of the run beyond its widgets.
#pragma once

#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "app/startkeuzes.h"
#include "metering/beeld.h"
#include "scales/schalen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStyle;
class Korrelatiebalk;
class Luidheidspaneel;
class Meetkern;
class Niveaubalken;
class Opname;
class Standetiket;
class Statusregel;
class Uitlezing;

class Meter : public QWidget {
    Q_OBJECT

public:
    explicit Meter(const Schalen& schalen, Startkeuzes keuzes = {}, QWidget* ouder = nullptr);
    ~Meter() override;

    // One display cycle.
    void tik();

    Meetkern& kern() { return *motor; }
    // The capture, whose needles the display shows.
    Opname& opname();
    const Meterstand& stand() const;
    const std::string& schaal_naam() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void _bouw_paneel();
    QPushButton* _knop(QWidget* ouder, const QString& tekst, const char* naam, void (Meter::*opdracht)());
    void _bouw_korrelatie();
    void _bouw_luidheid();
    void _bouw_bediening();
    void _bouw_stillamp(QWidget* uitlezing);
    void verbind();
    void herstel_venster();
    QSize past_op_scherm(QSize maat) const;

    void laat_zien(const Beeldwijziging& w, std::int64_t nu);
    void laat_ingangen_zien();
    void laat_alarm_zien();
    void wissel_memo();
    void wissel_plus20();
    void reset_piek();
    void benoem_toon();
    void kies_schaal();
    void sluit();

    Meetkern* motor = nullptr;

    QStyle* knopstijl = nullptr; // the flat look of the panel's buttons
    QPushButton* k_memo = nullptr;
    QPushButton* k_plus = nullptr;
    QImage logo;
    QLabel* lbl_ovr = nullptr;
    QLabel* lbl_stil = nullptr; // only with --silence
    std::array<Uitlezing*, 2> lbl_db{nullptr, nullptr};
    Standetiket* lbl_stand = nullptr; // the ballistics, and +20 dB while it is on
    Niveaubalken* balken = nullptr;
    Korrelatiebalk* korrelatie = nullptr;
    Luidheidspaneel* luidpaneel = nullptr; // only with --loudness
    int luid_hoogte = 0;                   // what the loudness panel adds to the window's height
    QComboBox* k_schaal = nullptr;
    QComboBox* keuze = nullptr;
    QCheckBox* v_toon = nullptr;
    QCheckBox* v_toon_uit = nullptr;
    Statusregel* status = nullptr;
};
