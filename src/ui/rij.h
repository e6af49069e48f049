// Rij: a packing layout. Items are added at the left or right end of a line,
// or stacked from the top; each takes its requested size plus its margins in
// the order of adding, and the one expanding item also takes what is left, up
// to its maximum width. When space runs short, the expanding item gives way
// down to its minimum width first; then the items added last get only what
// remains.
#pragma once

#include <QLayout>
#include <vector>

class Rij : public QLayout {
public:
    enum class Kant { links, rechts, boven };

    struct Marges { // empty space around an item, in its slot; {} is none
        int links;
        int rechts;
        int boven;
        int onder;
    };

    explicit Rij(QWidget* ouder = nullptr);
    ~Rij() override;

    // vul: fill the line across (the height for links/rechts, the width for
    // boven) instead of being centred in it. groei: take the leftover space
    // along the line.
    void voeg_toe(QWidget* w, Kant kant, Marges marges = {}, bool vul = false, bool groei = false);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int i) const override;
    QLayoutItem* takeAt(int i) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& r) override;

private:
    struct Plek {
        QLayoutItem* item;
        Kant kant = Kant::links;
        Marges marges;
        bool vul = false;
        bool groei = false;
    };

    std::vector<Plek> plekken;
};
