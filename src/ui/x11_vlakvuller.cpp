// The X11 filler: one graphics context per window, whose foreground changes
// only when the colour does. The requests go out on the toolkit's own
// connection, so they stay in order with its own drawing, and its event loop
// sends them before it sleeps.
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

#include "ui/vlakvuller.h"

namespace {

class X11Vlakvuller : public Vlakvuller {
public:
    X11Vlakvuller(xcb_connection_t* verbinding_arg, xcb_window_t venster_arg)
        : verbinding(verbinding_arg), venster(venster_arg), gc(xcb_generate_id(verbinding))
    {
        xcb_create_gc(verbinding, gc, venster, 0, nullptr);
    }
    ~X11Vlakvuller() override { xcb_free_gc(verbinding, gc); }
    X11Vlakvuller(const X11Vlakvuller&) = delete;
    X11Vlakvuller& operator=(const X11Vlakvuller&) = delete;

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
    }

private:
    xcb_connection_t* verbinding;
    xcb_window_t venster;
    xcb_gcontext_t gc;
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

} // namespace

bool vlakvullers_mogelijk() { return x11_verbinding() != nullptr; }

std::unique_ptr<Vlakvuller> maak_vlakvuller(QWidget* w)
{
    xcb_connection_t* verbinding = x11_verbinding();
    if (!verbinding || !w->testAttribute(Qt::WA_NativeWindow) || !w->testAttribute(Qt::WA_WState_Created) ||
        w->devicePixelRatioF() != 1.0)
        return nullptr;
    const auto venster = static_cast<xcb_window_t>(w->winId());
    if (!gewone_rgb(verbinding, venster)) return nullptr;
    return std::make_unique<X11Vlakvuller>(verbinding, venster);
}
