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
//
// The compositor draws the tiles' pixels as the screen's. On a high-density
// screen, where a menu's logical pixel is several of the screen's, the shape
// is that many times as large, so that the shadow keeps its size beside the
// menu.

#include <QImage>
#include <QMargins>

#include <array>

// How far the shadow is moved right and down from under the menu, in logical pixels.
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

// How many screen pixels a logical pixel of the shadow takes at the device
// pixel ratio Ratio: the ratio rounded, from 1 to kMaxMenuShadowScale.
inline constexpr int kMaxMenuShadowScale = 8;
int MenuShadowScale(double Ratio);

// The shape at Scale screen pixels a logical pixel (within 1 and kMaxMenuShadowScale), the same for every menu.
const TMenuShadowShape& MenuShadowShape(int Scale = 1);
