// The Wayland sheet: the widget's pixels on a subsurface of the window's
// surface, above the window's own. A widget that changes every display cycle
// then costs the display server only the rectangles that changed: the
// window's own, large buffer is neither copied nor committed for it. The
// toolkit no longer paints the widget while it has a sheet. The sheet stands
// at the widget's place, with buffers of the widget's size in shared memory. A pass of the
// event loop that changed the widget paints only what changed into a free
// buffer, brings that buffer up to date where it fell behind, and commits it
// with just those rectangles as damage. The subsurface is desynchronised, so
// its commits need no commit of the window, and it takes no input: the pointer
// goes through to the window underneath, where the toolkit handles it.
//
// Its requests go out on the toolkit's own connection, in order with the
// toolkit's, which sends them when its event loop is about to sleep: the
// commits of every sheet of a display cycle reach the compositor together,
// and their releases come back together. Its events (buffer releases, the
// registry) come on a queue of its own, read along with the toolkit's and
// handled only here, on the toolkit's thread.
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstring>
#include <memory>
#include <optional>
#include <qpa/qplatformnativeinterface.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>

#include "ui/scherm/scherm.h"

namespace {

wl_display* wayland_verbinding()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return nullptr;
    QPlatformNativeInterface* ni = QGuiApplication::platformNativeInterface();
    return ni ? static_cast<wl_display*>(ni->nativeResourceForIntegration("wl_display")) : nullptr;
}

// The globals every sheet uses, bound once on a queue of their own. They live
// as long as the application object, which ends before the connection does.
class Wayland : public QObject {
public:
    static Wayland* van(wl_display* verbinding)
    {
        static QPointer<Wayland> een;
        if (!een) een = new Wayland(verbinding);
        return een->shm && een->compositor && een->subcompositor ? een.data() : nullptr;
    }

    ~Wayland() override
    {
        if (shm) wl_shm_destroy(shm);
        if (subcompositor) wl_subcompositor_destroy(subcompositor);
        if (compositor) wl_compositor_destroy(compositor);
        wl_event_queue_destroy(rij);
    }
    Wayland(const Wayland&) = delete;
    Wayland& operator=(const Wayland&) = delete;

    // Handles what arrived on the queue, without waiting.
    void verwerk() { wl_display_dispatch_queue_pending(verbinding, rij); }

    wl_display* verbinding;
    wl_event_queue* rij;
    wl_compositor* compositor = nullptr;
    wl_subcompositor* subcompositor = nullptr;
    wl_shm* shm = nullptr;

private:
    explicit Wayland(wl_display* verbinding_arg)
        : QObject(qApp), verbinding(verbinding_arg), rij(wl_display_create_queue(verbinding_arg))
    {
        auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(verbinding));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), rij);
        wl_registry* register_ = wl_display_get_registry(wrapper);
        wl_proxy_wrapper_destroy(wrapper);
        static const wl_registry_listener luisteraar{&Wayland::globaal, [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(register_, &luisteraar, this);
        wl_display_roundtrip_queue(verbinding, rij);
        wl_registry_destroy(register_);
    }

    static void globaal(void* data, wl_registry* r, uint32_t naam, const char* soort, uint32_t versie)
    {
        auto* w = static_cast<Wayland*>(data);
        if (std::strcmp(soort, wl_compositor_interface.name) == 0 && versie >= 4)
            w->compositor = static_cast<wl_compositor*>(wl_registry_bind(r, naam, &wl_compositor_interface, 4));
        else if (std::strcmp(soort, wl_subcompositor_interface.name) == 0)
            w->subcompositor =
                static_cast<wl_subcompositor*>(wl_registry_bind(r, naam, &wl_subcompositor_interface, 1));
        else if (std::strcmp(soort, wl_shm_interface.name) == 0)
            w->shm = static_cast<wl_shm*>(wl_registry_bind(r, naam, &wl_shm_interface, 1));
    }
};

// One buffer in shared memory, painted through a QImage over its pixels.
class Buffer {
public:
    Buffer(wl_shm* shm, QSize maat) : grootte(static_cast<std::size_t>(maat.width()) * maat.height() * 4)
    {
        const int fd = memfd_create("korvel-meter-vel", MFD_CLOEXEC);
        if (fd < 0) return;
        if (ftruncate(fd, static_cast<off_t>(grootte)) == 0) {
            void* p = mmap(nullptr, grootte, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                pixels = p;
                wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(grootte));
                wl = wl_shm_pool_create_buffer(pool, 0, maat.width(), maat.height(), maat.width() * 4,
                                               WL_SHM_FORMAT_ARGB8888);
                wl_shm_pool_destroy(pool);
                static const wl_buffer_listener luisteraar{
                    [](void* data, wl_buffer*) { static_cast<Buffer*>(data)->bezet = false; }};
                wl_buffer_add_listener(wl, &luisteraar, this);
                beeld = QImage(static_cast<uchar*>(pixels), maat.width(), maat.height(), maat.width() * 4,
                               QImage::Format_ARGB32_Premultiplied);
            }
        }
        close(fd);
    }
    ~Buffer()
    {
        if (wl) wl_buffer_destroy(wl);
        if (pixels) munmap(pixels, grootte);
    }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    bool goed() const { return wl != nullptr; }

    wl_buffer* wl = nullptr;
    QImage beeld;
    bool bezet = false;  // the compositor holds it until it sends a release
    QRegion achterstand; // what changed since this buffer was last painted

private:
    std::size_t grootte;
    void* pixels = nullptr;
};

class WaylandVel : public QObject, public Scherm {
public:
    WaylandVel(Wayland* wl_arg, QWidget* w_arg, Tekenaar tekenaar_arg)
        : wl(wl_arg), w(w_arg), tekenaar(std::move(tekenaar_arg))
    {
        herhaal.setSingleShot(true);
        herhaal.setInterval(5);
        connect(&herhaal, &QTimer::timeout, this, &WaylandVel::laat_zien);
        // A new layout of the window can move the widget without changing it.
        w->installEventFilter(this);
        w->window()->installEventFilter(this);
        werk_bij(w->rect());
        w->setUpdatesEnabled(false);
    }

    ~WaylandVel() override
    {
        buffers.clear();
        if (deel) wl_subsurface_destroy(deel);
        if (oppervlak) wl_surface_destroy(oppervlak);
        wl_display_flush(wl->verbinding);
    }
    WaylandVel(const WaylandVel&) = delete;
    WaylandVel& operator=(const WaylandVel&) = delete;

    void vul(const QRect& vlak, QRgb) override { werk_bij(vlak); }
    void ververs(const QRect& vlak) override { werk_bij(vlak); }
    bool eigen_oppervlak() const override { return true; }
    bool eindigt_bij_verbergen() const override { return true; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move || e->type() == QEvent::Resize) werk_bij({});
        return false;
    }

private:
    static constexpr std::size_t MAX_BUFFERS = 3;

    // The widget's pixels within vlak changed: they are painted and shown on
    // the next pass of the event loop, together with every other change made
    // before it.
    void werk_bij(const QRect& vlak)
    {
        nieuw += vlak;
        if (gepland) return;
        gepland = true;
        QMetaObject::invokeMethod(this, &WaylandVel::laat_zien, Qt::QueuedConnection);
    }

    // The window's own surface, once the toolkit has made it.
    wl_surface* venster_oppervlak() const
    {
        QWindow* venster = w->window()->windowHandle();
        QPlatformNativeInterface* ni = QGuiApplication::platformNativeInterface();
        return venster ? static_cast<wl_surface*>(ni->nativeResourceForWindow("surface", venster)) : nullptr;
    }

    bool maak_oppervlak()
    {
        wl_surface* ouder = venster_oppervlak();
        if (!ouder) return false;
        oppervlak = wl_compositor_create_surface(wl->compositor);
        deel = wl_subcompositor_get_subsurface(wl->subcompositor, oppervlak, ouder);
        wl_subsurface_set_desync(deel);
        wl_region* niets = wl_compositor_create_region(wl->compositor);
        wl_surface_set_input_region(oppervlak, niets);
        wl_region_destroy(niets);
        return true;
    }

    // Where the widget stands in the window's surface, whose decorations the
    // toolkit draws around the widgets.
    QPoint plek_in_venster() const
    {
        const QMargins marges = w->window()->windowHandle()->frameMargins();
        return w->mapTo(w->window(), QPoint()) + QPoint(marges.left(), marges.top());
    }

    void volg_maat_en_plek()
    {
        if (w->size() != maat) {
            maat = w->size();
            buffers.clear();
            nieuw = QRect(QPoint(), maat);
            wl_region* dicht = wl_compositor_create_region(wl->compositor);
            wl_region_add(dicht, 0, 0, maat.width(), maat.height());
            wl_surface_set_opaque_region(oppervlak, dicht);
            wl_region_destroy(dicht);
        }
        const QPoint p = plek_in_venster();
        if (p != plek) {
            plek = p;
            wl_subsurface_set_position(deel, p.x(), p.y());
            // A new subsurface and a new place take effect with the window's
            // next commit: ask the toolkit for one, under the widget.
            if (QWidget* ouder = w->parentWidget()) ouder->update(w->geometry());
        }
    }

    Buffer* vrije_buffer()
    {
        wl->verwerk();
        for (auto& b : buffers)
            if (!b->bezet) return b.get();
        if (buffers.size() == MAX_BUFFERS) return nullptr;
        auto b = std::make_unique<Buffer>(wl->shm, maat);
        if (!b->goed()) return nullptr;
        b->achterstand = QRect(QPoint(), maat);
        buffers.push_back(std::move(b));
        return buffers.back().get();
    }

    void laat_zien()
    {
        gepland = false;
        if (!oppervlak && !maak_oppervlak()) {
            herhaal.start();
            return;
        }
        volg_maat_en_plek();
        nieuw &= QRect(QPoint(), maat);
        if (nieuw.isEmpty() || maat.isEmpty()) return;
        Buffer* b = vrije_buffer();
        if (!b) {
            // Every buffer is still on the screen: try again shortly.
            herhaal.start();
            return;
        }
        const QRegion schilder = b->achterstand + nieuw;
        {
            QPainter p(&b->beeld);
            p.setClipRegion(schilder);
            for (const QRect& r : schilder)
                p.fillRect(r, w->palette().brush(w->backgroundRole()));
            tekenaar(p, schilder);
        }
        b->achterstand = QRegion();
        for (auto& ander : buffers)
            if (ander.get() != b) ander->achterstand += nieuw;

        wl_surface_attach(oppervlak, b->wl, 0, 0);
        for (const QRect& r : nieuw)
            wl_surface_damage_buffer(oppervlak, r.x(), r.y(), r.width(), r.height());
        wl_surface_commit(oppervlak);
        b->bezet = true;
        nieuw = QRegion();
    }

    Wayland* wl;
    QWidget* w;
    Tekenaar tekenaar;
    wl_surface* oppervlak = nullptr;
    wl_subsurface* deel = nullptr;
    QSize maat;
    std::optional<QPoint> plek;
    std::vector<std::unique_ptr<Buffer>> buffers;
    QRegion nieuw; // changed since the last commit
    bool gepland = false;
    QTimer herhaal;
};

bool mogelijk() { return wayland_verbinding() != nullptr; }

void bereid_voor(QWidget*, bool) {}

std::unique_ptr<Scherm> maak(QWidget* w, const Scherm::Tekenaar& tekenaar, bool)
{
    wl_display* verbinding = wayland_verbinding();
    if (!verbinding || w->devicePixelRatioF() != 1.0) return nullptr;
    Wayland* wl = Wayland::van(verbinding);
    if (!wl) return nullptr;
    return std::make_unique<WaylandVel>(wl, w, tekenaar);
}

} // namespace

extern const Schermsoort wayland_vel{mogelijk, bereid_voor, maak};
