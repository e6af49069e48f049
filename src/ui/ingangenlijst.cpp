#include "ui/ingangenlijst.h"

void Ingangenlijst::showPopup()
{
    emit wordt_geopend();
    QComboBox::showPopup();
}
