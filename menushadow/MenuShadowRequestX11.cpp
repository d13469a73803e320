// The request on X11 without KDE Frameworks: the window property set directly
// through the program's own connection to the X server.
#include "menushadow/MenuShadowRequest.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "menushadow/MenuShadowShape.h"
#include "menushadow/ProgramWide.h"

namespace {

const char kShadowProperty[] = "_KDE_NET_WM_SHADOW";
constexpr uint8_t kArgbDepth = 32;

// The program's connection, when it runs on X11.
xcb_connection_t* X11Connection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_screen_t* FirstScreen(xcb_connection_t* Connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
}

// Pixmaps with alpha need a screen that offers 32-bit depth (every composited one does).
bool OffersArgbDepth(xcb_screen_t* Screen) {
  for (auto depth = xcb_screen_allowed_depths_iterator(Screen); depth.rem; xcb_depth_next(&depth))
    if (depth.data->depth == kArgbDepth) return true;
  return false;
}

xcb_atom_t InternAtom(xcb_connection_t* Connection, const char* Name) {
  const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(Connection, false, static_cast<uint16_t>(strlen(Name)), Name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Connection, cookie, nullptr);
  xcb_atom_t atom = XCB_ATOM_NONE;
  if (reply) atom = reply->atom;
  free(reply);
  return atom;
}

// A premultiplied ARGB picture as a 32-bit pixmap of the server (its byte order is the program's).
xcb_pixmap_t UploadPixmap(xcb_connection_t* Connection, xcb_window_t Root, const QImage& Picture) {
  const xcb_pixmap_t pixmap = xcb_generate_id(Connection);
  const auto width = static_cast<uint16_t>(Picture.width());
  const auto height = static_cast<uint16_t>(Picture.height());
  xcb_create_pixmap(Connection, kArgbDepth, pixmap, Root, width, height);
  const xcb_gcontext_t gc = xcb_generate_id(Connection);
  xcb_create_gc(Connection, gc, pixmap, 0, nullptr);
  xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, height, 0, 0, 0, kArgbDepth,
                static_cast<uint32_t>(Picture.sizeInBytes()), Picture.constBits());
  xcb_free_gc(Connection, gc);
  return pixmap;
}

// The property's value: the eight pixmaps, then the padding at the top, right, bottom and left.
using TShadowValue = std::array<uint32_t, kMenuShadowTileCount + 4>;

// The program's shadow pixmaps, made with the first request and freed with the
// last (TProgramWide): those of each scale when a window of that scale first asks.
class TShadowPixmaps {
 public:
  // None where the program is not on X11 or the screen has no 32-bit depth.
  static std::unique_ptr<TShadowPixmaps> Make() {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return nullptr;
    xcb_screen_t* screen = FirstScreen(connection);
    if (!screen || !OffersArgbDepth(screen)) return nullptr;
    return std::unique_ptr<TShadowPixmaps>(new TShadowPixmaps(connection, screen->root));
  }
  // A program that leaves without its application object has lost the connection with it.
  ~TShadowPixmaps() {
    if (X11Connection() != connection_) return;
    for (const std::optional<TShadowValue>& value : values_)
      if (value)
        for (int tile = 0; tile < kMenuShadowTileCount; ++tile) xcb_free_pixmap(connection_, (*value)[tile]);
    xcb_flush(connection_);
  }

  xcb_connection_t* Connection() const { return connection_; }
  xcb_atom_t Property() const { return property_; }
  // The property's value for a window at Scale (MenuShadowScale).
  const TShadowValue& Value(int Scale) {
    std::optional<TShadowValue>& value = values_[std::clamp(Scale, 1, kMaxMenuShadowScale) - 1];
    if (!value) value = Upload(MenuShadowShape(Scale));
    return *value;
  }

 private:
  TShadowPixmaps(xcb_connection_t* Connection, xcb_window_t Root)
      : connection_(Connection), root_(Root), property_(InternAtom(Connection, kShadowProperty)) {}

  TShadowValue Upload(const TMenuShadowShape& Shape) const {
    TShadowValue value{};
    for (int tile = 0; tile < kMenuShadowTileCount; ++tile)
      value[tile] = UploadPixmap(connection_, root_, Shape.Tiles[tile]);
    const QMargins& padding = Shape.Padding;
    const std::array<int, 4> sides = {padding.top(), padding.right(), padding.bottom(), padding.left()};
    for (size_t side = 0; side < sides.size(); ++side) value[kMenuShadowTileCount + side] = sides[side];
    return value;
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_atom_t property_;
  std::array<std::optional<TShadowValue>, kMaxMenuShadowScale> values_;
};

}  // namespace

struct TMenuShadowRequest::TPrivate {
  TShadowPixmaps* pixmaps = nullptr;
  QPointer<QWindow> window;
  xcb_window_t id = XCB_WINDOW_NONE;
  int scale = 0;

  ~TPrivate() {
    if (pixmaps) TProgramWide<TShadowPixmaps>::Release();
  }
  bool Connected() const { return pixmaps && X11Connection() == pixmaps->Connection(); }
};

TMenuShadowRequest::TMenuShadowRequest() : d_(std::make_unique<TPrivate>()) {}

TMenuShadowRequest::~TMenuShadowRequest() { Withdraw(); }

void TMenuShadowRequest::Put(QWindow& Window) {
  if (!d_->pixmaps) d_->pixmaps = TProgramWide<TShadowPixmaps>::Acquire(&TShadowPixmaps::Make);
  if (!d_->Connected() || !Window.handle()) return;
  const xcb_window_t id = static_cast<xcb_window_t>(Window.winId());
  const int scale = MenuShadowScale(Window.devicePixelRatio());
  if (d_->window == &Window && d_->id == id && d_->scale == scale) return;  // asked for that very window already
  Withdraw();
  const TShadowValue& value = d_->pixmaps->Value(scale);
  xcb_change_property(d_->pixmaps->Connection(), XCB_PROP_MODE_REPLACE, id, d_->pixmaps->Property(), XCB_ATOM_CARDINAL,
                      32, static_cast<uint32_t>(value.size()), value.data());
  xcb_flush(d_->pixmaps->Connection());
  d_->window = &Window;
  d_->id = id;
  d_->scale = scale;
}

void TMenuShadowRequest::Withdraw() {
  // A window made anew since has lost the property with its old native window.
  if (d_->window && d_->window->handle() && d_->Connected() &&
      static_cast<xcb_window_t>(d_->window->winId()) == d_->id) {
    xcb_delete_property(d_->pixmaps->Connection(), d_->id, d_->pixmaps->Property());
    xcb_flush(d_->pixmaps->Connection());
  }
  d_->window = nullptr;
  d_->id = XCB_WINDOW_NONE;
}
