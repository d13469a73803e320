#pragma once
// The shape of the shadow a menu casts: soft, offset to the right and down, as
// the shadow the platform draws under its menus. The compositor draws it
// outside the menu's window from eight tiles round a window of any size: the
// corners as they are, the sides stretched along the window's edges.
//
// The tiles are cut from the shadow of a small square window: a rectangle of
// the window's size, moved by kMenuShadowOffset, blurred over
// kMenuShadowSoftness pixels either side of its edges, at most
// kMenuShadowDarkness opaque, with the window's own area left clear. The
// padding is how far the shadow reaches beyond each edge of the window.

#include <QImage>
#include <QMargins>

#include <array>

// How far the shadow is moved right and down from under the menu, in pixels.
inline constexpr int kMenuShadowOffset = 3;
// How many pixels either side of the shadow's edge it fades over; more than
// the offset, so that a faint edge shows above and left of the menu too.
inline constexpr int kMenuShadowSoftness = 5;
// The opacity of the shadow where it is darkest.
inline constexpr double kMenuShadowDarkness = 0.4;

// The tiles in the order the compositor's window property lists them.
enum TMenuShadowTile { stTop, stTopRight, stRight, stBottomRight, stBottom, stBottomLeft, stLeft, stTopLeft };
inline constexpr int kMenuShadowTileCount = 8;

struct TMenuShadowShape {
  std::array<QImage, kMenuShadowTileCount> Tiles;  // premultiplied ARGB
  QMargins Padding;                               // beyond the window's left, top, right and bottom edges
};

// The shape, the same for every menu (its pixels are those of a screen pixel each).
const TMenuShadowShape& MenuShadowShape();
