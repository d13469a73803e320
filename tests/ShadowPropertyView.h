#pragma once
// The _KDE_NET_WM_SHADOW property of a program's windows, as a compositor
// reads it from the X server: through a connection of its own.

#include <QSize>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

// A connection of its own to the X server, as a compositor has.
class TServerView {
 public:
  TServerView() : connection_(xcb_connect(nullptr, nullptr)) {
    const char name[] = "_KDE_NET_WM_SHADOW";
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, false, strlen(name), name), nullptr);
    if (reply) atom_ = reply->atom;
    free(reply);
  }
  ~TServerView() { xcb_disconnect(connection_); }

  // The property's twelve values on Window, none when it has no such property.
  std::optional<std::vector<uint32_t>> ShadowOf(WId Window) const {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, false, Window, atom_, XCB_ATOM_CARDINAL, 0, 64), nullptr);
    std::optional<std::vector<uint32_t>> values;
    if (reply && reply->format == 32 && reply->value_len > 0) {
      const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      values.emplace(data, data + reply->value_len);
    }
    free(reply);
    return values;
  }

  // A pixmap's size, none when the server has no such pixmap.
  std::optional<QSize> PixmapSize(uint32_t Pixmap) const {
    xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, Pixmap), nullptr);
    std::optional<QSize> size;
    if (reply) size = QSize(reply->width, reply->height);
    free(reply);
    return size;
  }

 private:
  xcb_connection_t* connection_;
  xcb_atom_t atom_ = XCB_ATOM_NONE;
};
