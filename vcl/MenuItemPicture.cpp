#include "vcl/MenuItemPicture.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

#include "vcl/DevicePicture.h"
#include "vcl/MenuDecorations.h"
#include "vcl/QtBridge.h"

namespace {

// Without a screen to measure against, an item is kept within this many pixels each way.
constexpr int kMaxItemExtent = 4096;
constexpr int kMinItemWidth = 1;

// The largest item a menu shows: one that fills the screen.
QSize ItemLimit(const QWidget* Widget) {
  const QScreen* screen = Widget && Widget->screen() ? Widget->screen() : QGuiApplication::primaryScreen();
  const QSize most(kMaxItemExtent, kMaxItemExtent);
  return screen ? screen->availableGeometry().size().boundedTo(most) : most;
}

// The device pixel ratio a painter paints for, within the ratios a canvas
// paints for: its device's, or the scale of a painter that scales evenly, as
// one rendering a menu into a picture denser than the menu's screen does.
double DeviceRatioOf(const QPainter& Painter) {
  const QTransform toDevice = Painter.deviceTransform();
  const bool evenScale = toDevice.type() == QTransform::TxScale && toDevice.m11() == toDevice.m22();
  const double ratio = evenScale ? toDevice.m11() : Painter.device()->devicePixelRatioF();
  return std::clamp<double>(ratio, kMinDevicePixelRatio, kMaxDevicePixelRatio);
}

// Qt stretches a menu's items to the menu's width, which another item (a
// section's title, say) may make far wider than any screen. An item is painted
// at most as large as a menu shows one, from its leading edge; beyond, Qt's
// own background shows.
QRect WithinItemLimit(const QRect& Place, bool RightToLeft) {
  QRect painted = Place;
  painted.setSize(Place.size().boundedTo({kMaxItemExtent, kMaxItemExtent}));
  if (RightToLeft) painted.moveRight(Place.right());
  return painted;
}

// An item's device picture holds at most this many pixels. Only an item larger
// than any screen reaches it, painted for a dense picture (a menu rendered
// into an image, say); it is then painted for a lower ratio and enlarged.
constexpr double kMaxDevicePictureArea = 64.0 * 1024 * 1024;

// The ratio an item of that size is painted for on a device of Ratio.
double BoundedRatio(double Ratio, const QSize& Size) {
  const double area = static_cast<double>(Size.width()) * Size.height();
  if (area * Ratio * Ratio <= kMaxDevicePictureArea) return Ratio;
  return std::max(kMinDevicePixelRatio, std::sqrt(kMaxDevicePictureArea / area));
}

// Where Place lies on the screen's logical grid: its corner as the painter
// maps it to the device, back in the device's logical pixels. A child widget
// lies at its offset in the window, and the device grid is the window's, not
// the child's. A painter that turns or shears (or one of no finite place) has
// no such grid; its place is then taken as it is.
TPoint ScreenOrigin(const QPainter& Painter, const QRect& Place) {
  const QTransform toDevice = Painter.deviceTransform();
  const QPointF corner = toDevice.map(QPointF(Place.topLeft()));
  if (toDevice.type() > QTransform::TxScale || !std::isfinite(corner.x()) || !std::isfinite(corner.y()))
    return {Place.left(), Place.top()};
  const double ratio = DeviceRatioOf(Painter);
  // A painter moved far off its device still gives a place on the grid.
  const auto logical = [ratio](double device) {
    return static_cast<int>(std::clamp<double>(std::round(device / ratio), INT_MIN, INT_MAX));
  };
  return {logical(corner.x()), logical(corner.y())};
}

// Copies Picture, of the painter's device pixel ratio, to the device with its
// corner on device pixel Corner. Qt resamples a picture drawn through a
// scaling painter pixel by pixel even where the scales meet, at every ratio
// but 2; drawn in the device's own pixels, it is copied.
// Only the world transform changes, and it is set back: saving and restoring
// the painter's whole state costs Qt 5 more than copying a small item.
void CopyToDevice(const QImage& Picture, QPointF Corner, QPainter& Painter) {
  const QTransform world = Painter.worldTransform();
  const bool worldEnabled = Painter.worldMatrixEnabled();
  Painter.setWorldTransform(Painter.deviceTransform().inverted() * world);
  const QImage pixels(Picture.constBits(), Picture.width(), Picture.height(), Picture.bytesPerLine(), Picture.format());
  Painter.drawImage(QPoint(qRound(Corner.x()), qRound(Corner.y())), pixels);
  Painter.setWorldTransform(world);
  Painter.setWorldMatrixEnabled(worldEnabled);
}

// Shows what Canvas painted for Place, which lies at Origin on the screen's
// grid: its device picture starts on the device pixel where Origin does, so
// that it is copied pixel for pixel.
void ShowPicture(TCanvas& Canvas, const QRect& Place, TPoint Origin, QPainter& Painter) {
  const QImage& picture = Canvas.DevicePicture();
  const double ratio = picture.devicePixelRatio();
  // How far the device pixel where a logical coordinate lies is from the coordinate, in logical pixels.
  const auto snap = [ratio](int logical) {
    return static_cast<double>(DeviceCoordinate(logical, ratio)) / ratio - logical;
  };
  const QPointF corner(Place.left() + snap(Origin.X), Place.top() + snap(Origin.Y));
  const QTransform toDevice = Painter.deviceTransform();
  if (ratio > kMinDevicePixelRatio && toDevice.type() == QTransform::TxScale && toDevice.m11() == ratio &&
      toDevice.m22() == ratio)
    return CopyToDevice(picture, toDevice.map(corner), Painter);
  // The picture meets the device pixel for pixel: smoothing would only make Qt interpolate, slowly, to the same pixels.
  const bool smooth = Painter.testRenderHint(QPainter::SmoothPixmapTransform);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  Painter.drawImage(corner, picture);
  Painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

}  // namespace

void PresetMenuItemCanvas(TCanvas& Canvas, const QFont& Font, bool Selected) {
  AssignQFont(*Canvas.Font(), Font);
  Canvas.Font()->SetColor(Selected ? clHighlightText : clMenuText);
  TPen pen;
  Canvas.SetPen(&pen);
  Canvas.Brush()->SetColor(Selected ? clHighlight : clMenu);
  Canvas.Brush()->SetStyle(bsSolid);
}

QSize LimitMenuItemSize(QSize Measured, const QWidget* Widget) {
  const QSize limit = ItemLimit(Widget);
  return {std::clamp(Measured.width(), kMinItemWidth, limit.width()), std::clamp(Measured.height(), 0, limit.height())};
}

TBitmap& TMenuItemBitmaps::Sized(int Width, int Height) {
  auto found = std::find_if(bitmaps_.begin(), bitmaps_.end(), [&](const std::unique_ptr<TBitmap>& bitmap) {
    return bitmap->Width() == Width && bitmap->Height() == Height;
  });
  if (found == bitmaps_.end()) {
    // A new size takes a new bitmap while few are kept, else the one used longest ago.
    if (bitmaps_.size() < kKept) bitmaps_.push_back(std::make_unique<TBitmap>());
    found = std::prev(bitmaps_.end());
    (*found)->SetSize(Width, Height);
  }
  std::rotate(bitmaps_.begin(), found, std::next(found));
  return *bitmaps_.front();
}

void PaintMenuItemPicture(TMenuItemBitmaps& Bitmaps, const QRect& Place, const QFont& Font, const TMenuItemLook& Look,
                          QPainter& Painter, const std::function<void(TCanvas&, const TRect&)>& Draw) {
  const QRect shown = WithinItemLimit(Place, Look.RightToLeft);
  if (shown.isEmpty()) return;
  const TRect itemRect = Rect(0, 0, shown.width(), shown.height());
  TCanvas& canvas = *Bitmaps.Sized(shown.width(), shown.height()).Canvas();
  const TPoint origin = ScreenOrigin(Painter, shown);
  canvas.SetDevicePixelRatio(BoundedRatio(DeviceRatioOf(Painter), shown.size()), origin);
  PresetMenuItemCanvas(canvas, Font, Look.Selected);
  canvas.FillRect(itemRect);
  Draw(canvas, itemRect);
  // The arrow takes the colour the owner left in the canvas font: its caption's.
  if (Look.SubMenuArrow) DrawSubmenuArrow(canvas, itemRect, Look.RightToLeft);
  ShowPicture(canvas, shown, origin, Painter);
}
