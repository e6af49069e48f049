// The input list: a drop-down list that says when the user opens it, so that
// a list that may be out of date is read again right then.
#pragma once

#include <QComboBox>

class Ingangenlijst : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;

signals:
    // The user opens the list; the entries are shown right after.
    void wordt_geopend();
};
