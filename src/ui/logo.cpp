#include "ui/logo.h"

#include <stdexcept>

std::optional<QString> zoek_logo() { return std::nullopt; }

QImage laad_logo(const QString& pad, int hoogte)
{
    QImage beeld(pad);
    if (beeld.isNull() || hoogte < 1) throw std::runtime_error("logo niet te laden");
    return beeld.scaledToHeight(hoogte);
}
