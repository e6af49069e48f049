#include "ui/doek.h"

Doek::Doek(QWidget* ouder) : QWidget(ouder) {}
