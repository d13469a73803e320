#pragma once
// How an owner-drawn menu item reaches the screen, for every menu shown
// through Qt: the item is measured and painted on a bitmap of its own, whose
// canvas is preset as the platform presets it, then the platform adds the
// submenu arrow and the bitmap's picture is copied pixel for pixel to the
// item's place, at the device pixel ratio of the painter.

#include <QSize>

#include <functional>
#include <memory>
#include <vector>

#include "vcl/Graphics.h"

class QFont;
class QPainter;
class QRect;
class QWidget;

// Presets Canvas for measuring or painting an item in Font: the menu's text
// and background colours (the highlight's when Selected), a default pen and a
// solid brush.
void PresetMenuItemCanvas(TCanvas& Canvas, const QFont& Font, bool Selected);

// Measured kept within what a menu shows of an item: at least one pixel wide,
// and at most as large as the available area of Widget's screen (4096 pixels
// each way without a screen).
QSize LimitMenuItemSize(QSize Measured, const QWidget* Widget);

// How the item looks round what its owner draws.
struct TMenuItemLook {
  bool Selected = false;
  bool SubMenuArrow = false;  // the item opens a submenu from a drop-down or popup menu
  bool RightToLeft = false;
};

// The bitmaps items are painted on: one for each of the few item sizes painted
// last, so that a menu whose items alternate between sizes (separators among
// captions) finds a bitmap of the right size instead of resizing one for
// every item. What a bitmap held before is always painted over.
class TMenuItemBitmaps {
 public:
  // A bitmap of Width x Height pixels.
  TBitmap& Sized(int Width, int Height);

 private:
  static constexpr size_t kKept = 3;
  std::vector<std::unique_ptr<TBitmap>> bitmaps_;  // the most recently used first
};

// Paints the item in Place with Painter on one of Bitmaps: the canvas is preset and
// filled with its brush, Draw paints the item on it (in the item's rectangle,
// whose top-left corner is 0, 0), then the arrow goes on top. An item larger
// than a menu shows one is painted up to that size from its leading edge.
void PaintMenuItemPicture(TMenuItemBitmaps& Bitmaps, const QRect& Place, const QFont& Font, const TMenuItemLook& Look,
                          QPainter& Painter, const std::function<void(TCanvas&, const TRect&)>& Draw);
