// Another client of the X server, as a screenshot tool is: it reads a window
// through a connection of its own, so that nothing the program's connection
// still holds is sent by the look.
#pragma once

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

class AndereKlant {
public:
    AndereKlant() : verbinding(xcb_connect(nullptr, nullptr)) {}
    ~AndereKlant() { xcb_disconnect(verbinding); }
    AndereKlant(const AndereKlant&) = delete;
    AndereKlant& operator=(const AndereKlant&) = delete;

    bool verbonden() const { return xcb_connection_has_error(verbinding) == 0; }

    // The whole window as the server holds it, in device pixels; null when
    // the server cannot give it (a window partly off the screen).
    QImage beeld(xcb_window_t venster) const
    {
        xcb_get_geometry_reply_t* maat =
            xcb_get_geometry_reply(verbinding, xcb_get_geometry(verbinding, venster), nullptr);
        if (!maat) return {};
        const uint16_t b = maat->width;
        const uint16_t h = maat->height;
        std::free(maat);
        xcb_get_image_reply_t* antwoord = xcb_get_image_reply(
            verbinding, xcb_get_image(verbinding, XCB_IMAGE_FORMAT_Z_PIXMAP, venster, 0, 0, b, h, ~0u), nullptr);
        if (!antwoord) return {};
        QImage uit(b, h, QImage::Format_RGB32);
        if (xcb_get_image_data_length(antwoord) == static_cast<int>(uit.sizeInBytes()))
            std::memcpy(uit.bits(), xcb_get_image_data(antwoord), static_cast<std::size_t>(uit.sizeInBytes()));
        else
            uit = QImage();
        std::free(antwoord);
        return uit;
    }

private:
    xcb_connection_t* verbinding;
};
