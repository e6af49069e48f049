#include "app/weergavesysteem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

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
}
