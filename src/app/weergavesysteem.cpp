#include "app/weergavesysteem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

namespace {

QtMessageHandler vorige_afhandeling = nullptr;

// The Wayland backend's two notes that the buffer integration chosen below
// does not exist, and which ones do: that is the point, so they are not shown.
void afhandeling(QtMsgType soort, const QMessageLogContext& context, const QString& tekst)
{
    if (soort == QtWarningMsg && context.category && qstrcmp(context.category, "qt.qpa.wayland") == 0 &&
        tekst.contains(QLatin1String("client buffer integration")))
        return;
    vorige_afhandeling(soort, context, tekst);
}

} // namespace

void kies_weergavesysteem()
{
    // The meter repaints a few small rectangles 50 times a second. Through
    // X's shared-memory extension each flush waits for the server's reply
    // before the next paint; as plain requests on the socket nothing waits,
    // and the program with its X server costs about 15 % less.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", "1");
    // The canvases that the X server fills directly are windows of their own;
    // their neighbours need not be.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);

    // The meter paints with the CPU alone. Qt's Wayland backend still sets up
    // OpenGL for the first window (to ask whether it may draw decorations),
    // and on a machine without a GPU driver that loads Mesa's software
    // renderer with LLVM: 55 MB more memory and a slower start. A buffer
    // integration that does not exist leaves shared-memory buffers only.
    if (!qEnvironmentVariableIsSet("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION")) {
        qputenv("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION", "geen");
        vorige_afhandeling = qInstallMessageHandler(afhandeling);
    }
}
