// The X11 filler: the widget is a window of its own, and the X server fills
// a recoloured rectangle itself, past the toolkit's painting and its backing
// store: a level bar's segment costs one small fill request instead of a
// paint, a copy into the backing store and an image sent to the server. One
// graphics context per window, whose foreground changes only when the colour
// does. The requests go out on the toolkit's own connection, so they stay in
// order with its own drawing. The toolkit sends that connection's buffer only
// when it has requests of its own (a repaint, an answer to an input event), so
// a cycle that only filled would wait in it for ever: the fills of a pass of
// the event loop are sent when the loop is about to sleep, all in one write.
#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include "ui/scherm/scherm.h"

namespace {

// Sends the connection's buffer when the GUI thread's event loop is about to
// sleep, if a fill was queued since it last did. One for the application,
// shared by every filler; it lives as long as the application object.
class Verzender : public QObject {
public:
    static Verzender* van(xcb_connection_t* verbinding)
    {
        static QPointer<Verzender> een;
        if (!een) een = new Verzender(verbinding);
        return een.data();
    }

    void na_het_vullen() { wacht = true; }

private:
    explicit Verzender(xcb_connection_t* verbinding_arg) : QObject(qApp), verbinding(verbinding_arg)
    {
        connect(QAbstractEventDispatcher::instance(thread()), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!wacht) return;
            wacht = false;
            xcb_flush(verbinding);
        });
    }

    xcb_connection_t* verbinding;
    bool wacht = false;
};

class X11Vuller : public QObject, public Scherm {
public:
    X11Vuller(QWidget* w_arg, xcb_connection_t* verbinding_arg, xcb_window_t venster_arg)
        : w(w_arg), verbinding(verbinding_arg), venster(venster_arg), gc(xcb_generate_id(verbinding)),
          verzender(Verzender::van(verbinding))
    {
        xcb_create_gc(verbinding, gc, venster, 0, nullptr);
        // What the server filled is not in the toolkit's backing store, which
        // an expose would copy back to the window: the whole widget is
        // repainted then.
        if (w->windowHandle()) w->windowHandle()->installEventFilter(this);
    }
    ~X11Vuller() override { xcb_free_gc(verbinding, gc); }
    X11Vuller(const X11Vuller&) = delete;
    X11Vuller& operator=(const X11Vuller&) = delete;

    void ververs(const QRect& vlak) override { w->update(vlak); }
    bool vult_zelf() const override { return true; }

    void vul(const QRect& vlak, QRgb kleur) override
    {
        const uint32_t pixel = kleur & 0xffffffu;
        if (pixel != voorgrond) {
            xcb_change_gc(verbinding, gc, XCB_GC_FOREGROUND, &pixel);
            voorgrond = pixel;
        }
        const xcb_rectangle_t r{static_cast<int16_t>(vlak.x()), static_cast<int16_t>(vlak.y()),
                                static_cast<uint16_t>(vlak.width()), static_cast<uint16_t>(vlak.height())};
        xcb_poly_fill_rectangle(verbinding, venster, gc, 1, &r);
        verzender->na_het_vullen();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Expose) w->update();
        return false;
    }

private:
    QWidget* w;
    xcb_connection_t* verbinding;
    xcb_window_t venster;
    xcb_gcontext_t gc;
    Verzender* verzender;
    uint32_t voorgrond = 0xff000000u; // no pixel has this value: the first fill sets it
};

// Whether pixels of the window's visual are 0xRRGGBB, as QRgb without alpha.
bool gewone_rgb(xcb_connection_t* verbinding, xcb_window_t venster)
{
    xcb_get_window_attributes_reply_t* kenmerken =
        xcb_get_window_attributes_reply(verbinding, xcb_get_window_attributes(verbinding, venster), nullptr);
    if (!kenmerken) return false;
    const xcb_visualid_t visual = kenmerken->visual;
    free(kenmerken);
    for (auto s = xcb_setup_roots_iterator(xcb_get_setup(verbinding)); s.rem; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id != visual) continue;
                return d.data->depth == 24 && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xff0000u && v.data->green_mask == 0xff00u && v.data->blue_mask == 0xffu;
            }
        }
    }
    return false;
}

xcb_connection_t* x11_verbinding()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool mogelijk() { return x11_verbinding() != nullptr; }

// A widget that wants fills must be a native window before it is first shown.
void bereid_voor(QWidget* w, bool vult)
{
    if (!vult) return;
    w->setAttribute(Qt::WA_NativeWindow);
    w->setAttribute(Qt::WA_DontCreateNativeAncestors);
}

std::unique_ptr<Scherm> maak(QWidget* w, const Scherm::Tekenaar&, bool vult)
{
    xcb_connection_t* verbinding = x11_verbinding();
    if (!vult || !verbinding || !w->testAttribute(Qt::WA_NativeWindow) || !w->testAttribute(Qt::WA_WState_Created) ||
        w->devicePixelRatioF() != 1.0)
        return nullptr;
    const auto venster = static_cast<xcb_window_t>(w->winId());
    if (!gewone_rgb(verbinding, venster)) return nullptr;
    return std::make_unique<X11Vuller>(w, verbinding, venster);
}

} // namespace

extern const Schermsoort x11_vuller{mogelijk, bereid_voor, maak};
