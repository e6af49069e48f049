// The toolkit's own painting, which every display system has: a change is an
// update of the widget, painted in its paint event on the next pass of the
// event loop.
#include <QWidget>

#include "ui/scherm/scherm.h"

namespace {

class ToolkitScherm : public Scherm {
public:
    // A way past the toolkit may have turned its painting of the widget off.
    explicit ToolkitScherm(QWidget* w_arg) : w(w_arg) { w->setUpdatesEnabled(true); }

    void vul(const QRect& vlak, QRgb) override { w->update(vlak); }
    void ververs(const QRect& vlak) override { w->update(vlak); }

private:
    QWidget* w;
};

} // namespace

std::unique_ptr<Scherm> toolkit_scherm(QWidget* w) { return std::make_unique<ToolkitScherm>(w); }
