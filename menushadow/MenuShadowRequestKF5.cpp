// The request through KDE Frameworks' window shadows, which speak the
// protocol on X11 and on Wayland alike.
#include "menushadow/MenuShadowRequest.h"

#include <KWindowShadow>
#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <array>
#include <memory>

#include "menushadow/MenuShadowShape.h"
#include "menushadow/ProgramWide.h"

namespace {

// KDE Frameworks load a platform plugin for X11 and Wayland only; elsewhere they are not asked.
bool PlatformSpeaksTheProtocol() {
  if (!qGuiApp) return false;
  const QString platform = QGuiApplication::platformName();
  return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

// The program's shadow tiles, made with the first request and freed with the last (TProgramWide).
class TShadowTiles {
 public:
  // None where the platform plugin cannot make them.
  static std::unique_ptr<TShadowTiles> Make() {
    auto tiles = std::unique_ptr<TShadowTiles>(new TShadowTiles);
    return tiles->created_ ? std::move(tiles) : nullptr;
  }

  void GiveTo(KWindowShadow& Shadow) const {
    Shadow.setTopTile(tiles_[stTop]);
    Shadow.setTopRightTile(tiles_[stTopRight]);
    Shadow.setRightTile(tiles_[stRight]);
    Shadow.setBottomRightTile(tiles_[stBottomRight]);
    Shadow.setBottomTile(tiles_[stBottom]);
    Shadow.setBottomLeftTile(tiles_[stBottomLeft]);
    Shadow.setLeftTile(tiles_[stLeft]);
    Shadow.setTopLeftTile(tiles_[stTopLeft]);
    Shadow.setPadding(MenuShadowShape().Padding);
  }

 private:
  TShadowTiles() {
    const TMenuShadowShape& shape = MenuShadowShape();
    for (int tile = 0; tile < kMenuShadowTileCount; ++tile) {
      tiles_[tile] = KWindowShadowTile::Ptr::create();
      tiles_[tile]->setImage(shape.Tiles[tile]);
      created_ = tiles_[tile]->create() && created_;
    }
  }

  std::array<KWindowShadowTile::Ptr, kMenuShadowTileCount> tiles_;
  bool created_ = true;
};

}  // namespace

struct TMenuShadowRequest::TPrivate {
  TShadowTiles* tiles = nullptr;
  std::unique_ptr<KWindowShadow> shadow;
  QPointer<QWindow> window;

  ~TPrivate() {
    shadow.reset();  // before the tiles it shows
    if (tiles) TProgramWide<TShadowTiles>::Release();
  }
};

TMenuShadowRequest::TMenuShadowRequest() : d_(std::make_unique<TPrivate>()) {}

TMenuShadowRequest::~TMenuShadowRequest() { Withdraw(); }

// Made anew at every call: on Wayland a popup's surface, and what is attached to it, goes when it is hidden.
void TMenuShadowRequest::Put(QWindow& Window) {
  if (!PlatformSpeaksTheProtocol() || !Window.handle()) return;
  if (!d_->tiles) d_->tiles = TProgramWide<TShadowTiles>::Acquire(&TShadowTiles::Make);
  if (!d_->tiles) return;
  Withdraw();
  d_->shadow = std::make_unique<KWindowShadow>();
  d_->tiles->GiveTo(*d_->shadow);
  d_->shadow->setWindow(&Window);
  d_->shadow->create();
  d_->window = &Window;
}

// A window that is gone, or has no native window any more, took the property with it.
void TMenuShadowRequest::Withdraw() {
  if (d_->shadow && d_->window && d_->window->handle()) d_->shadow->destroy();
  d_->shadow.reset();
  d_->window = nullptr;
}
