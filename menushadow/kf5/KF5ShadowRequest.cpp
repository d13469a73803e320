// The shadow module: the request through KDE Frameworks' window shadows, which
// speak the protocol on X11 and on Wayland alike. The program loads it only
// when a compositor is there to show a shadow (menushadow/MenuShadowRequestOnDemand.cpp),
// so that KDE Frameworks load with it, and not with every program.
#include <KWindowShadow>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "menushadow/MenuShadowShape.h"
#include "menushadow/ProgramWide.h"
#include "menushadow/ShadowModuleInterface.h"

namespace {

// The tiles of the shape at one scale, made on the display server; empty when they cannot be.
using TTileSet = std::array<KWindowShadowTile::Ptr, kMenuShadowTileCount>;

TTileSet MakeTiles(int Scale) {
  const TMenuShadowShape& shape = MenuShadowShape(Scale);
  TTileSet tiles;
  for (int tile = 0; tile < kMenuShadowTileCount; ++tile) {
    tiles[tile] = KWindowShadowTile::Ptr::create();
    tiles[tile]->setImage(shape.Tiles[tile]);
    if (!tiles[tile]->create()) return {};
  }
  return tiles;
}

// The program's shadow tiles, made with the first request and freed with the
// last (TProgramWide): those of each scale when a window of that scale first asks.
class TShadowTiles {
 public:
  static std::unique_ptr<TShadowTiles> Make() { return std::make_unique<TShadowTiles>(); }

  // Gives Shadow the tiles and padding at Scale; false when the tiles cannot be made.
  bool GiveTo(KWindowShadow& Shadow, int Scale) {
    const int scale = std::clamp(Scale, 1, kMaxMenuShadowScale);
    std::optional<TTileSet>& tiles = sets_[scale - 1];
    if (!tiles) tiles = MakeTiles(scale);
    const TTileSet& t = *tiles;
    if (!t[0]) return false;
    Shadow.setTopTile(t[stTop]);
    Shadow.setTopRightTile(t[stTopRight]);
    Shadow.setRightTile(t[stRight]);
    Shadow.setBottomRightTile(t[stBottomRight]);
    Shadow.setBottomTile(t[stBottom]);
    Shadow.setBottomLeftTile(t[stBottomLeft]);
    Shadow.setLeftTile(t[stLeft]);
    Shadow.setTopLeftTile(t[stTopLeft]);
    Shadow.setPadding(MenuShadowShape(scale).Padding);
    return true;
  }

 private:
  std::array<std::optional<TTileSet>, kMaxMenuShadowScale> sets_;
};

// On X11 the tiles are the screen's pixels; on Wayland, where the compositor
// scales a window's surface itself, they stay at one to one.
int ScaleOf(const QWindow& Window) {
  return QGuiApplication::platformName() == QLatin1String("xcb") ? MenuShadowScale(Window.devicePixelRatio()) : 1;
}

struct TKF5ShadowRequest final : TModuleShadowRequest {
  TShadowTiles* tiles = nullptr;
  std::unique_ptr<KWindowShadow> shadow;
  QPointer<QWindow> window;

  ~TKF5ShadowRequest() override {
    Withdraw();
    if (tiles) TProgramWide<TShadowTiles>::Release();
  }

  // Made anew at every call: on Wayland a popup's surface, and what is attached to it, goes when it is hidden.
  void Put(QWindow& Window) override {
    if (!Window.handle()) return;
    if (!tiles) tiles = TProgramWide<TShadowTiles>::Acquire(&TShadowTiles::Make);
    Withdraw();
    auto made = std::make_unique<KWindowShadow>();
    if (!tiles->GiveTo(*made, ScaleOf(Window))) return;
    shadow = std::move(made);
    shadow->setWindow(&Window);
    shadow->create();
    window = &Window;
  }

  // A window that is gone, or has no native window any more, took the property with it.
  void Withdraw() override {
    if (shadow && window && window->handle()) shadow->destroy();
    shadow.reset();  // before the tiles it shows
    window = nullptr;
  }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TModuleShadowRequest* kelvmenu_make_shadow_request_1() {
  return new TKF5ShadowRequest;
}
