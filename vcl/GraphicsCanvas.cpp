// The canvas: shapes, fills and copies with the platform's pixel rules, and the
// device picture that shows them on a high-density screen.

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "vcl/DevicePicture.h"
#include "vcl/Graphics.h"
#include "vcl/GraphicsPrivate.h"
#include "vcl/Raster.h"

VCL_IMPLEMENT_CLASS(TCanvas, (TClassBuilder<TCanvas, TPersistent>("TCanvas").Build()))

namespace {

// Rows and columns of a shape, in 64-bit coordinates: [left, right) x [top, bottom).
struct TBox {
  int64_t left, top, right, bottom;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

// The bitmap a shape is painted on, and the device picture that shows the pixels it sets.
struct TPaintTarget {
  QImage& Image;
  TDevicePicture* Device;

  void Span(int y, int left, int right, QRgb color) const {
    raster::FillSpan(Image, y, left, right, color);
    if (Device) Device->MarkSpan(Image, y, left, right);
  }
};

TBox Normalized(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// The pixels of Box inside Image.
raster::Area Visible(const QImage& Image, const TBox& Box) {
  return raster::Clip(Image, Box.left, Box.top, Box.right, Box.bottom);
}

// A rectangle whose corners are rounded by an ellipse of w x h pixels (0 for
// square corners). A pixel belongs to the shape when its centre lies inside the
// ellipse inscribed in the w x h pixels of its corner. Each row is one run of
// pixels, the same distance in from the left and right edges, and rows the
// same distance from the top and bottom are alike, so the shape is symmetric.
class TRoundedBox {
 public:
  TRoundedBox(const TBox& box, int64_t w, int64_t h)
      : box_(box),
        radius_x_(static_cast<double>(std::min(w, box.Width())) / 2),
        radius_y_(static_cast<double>(std::min(h, box.Height())) / 2),
        max_inset_((box.Width() - 1) / 2) {}

  // How far row y's run lies in from the left and right edges; no row for y outside the box.
  std::optional<int64_t> Inset(int64_t y) const {
    if (y < box_.top || y >= box_.bottom) return std::nullopt;
    if (radius_x_ < 1 || radius_y_ < 1) return 0;
    const int64_t fromEdge = std::min(y - box_.top, box_.bottom - 1 - y);
    // Distance of the row's centre from the ellipse's centre, both in pixel centres.
    const double dy = radius_y_ - 0.5 - static_cast<double>(fromEdge);
    if (dy <= 0) return 0;
    const double halfWidth = radius_x_ * std::sqrt((radius_y_ - dy) * (radius_y_ + dy)) / radius_y_;
    const double inset = std::ceil(radius_x_ - 0.5 - halfWidth - kTolerance);
    // Every row keeps at least its middle pixels, so the outline reaches all four edges.
    return std::clamp<int64_t>(static_cast<int64_t>(inset), 0, max_inset_);
  }

  const TBox& Box() const { return box_; }

 private:
  static constexpr double kTolerance = 1e-9;
  TBox box_;
  double radius_x_, radius_y_;
  int64_t max_inset_;
};

// Paints the outline (the shape's pixels next to a pixel outside it) with pen
// and the rest of the shape with brush; either may be absent.
void PaintShape(const TPaintTarget& target, const TRoundedBox& shape, std::optional<QRgb> pen,
                std::optional<QRgb> brush) {
  const TBox& box = shape.Box();
  const raster::Area visible = Visible(target.Image, box);
  if (visible.Empty()) return;
  const int64_t noRow = box.Width();  // an inset that puts every pixel of a row outside
  for (int y = visible.top; y < visible.bottom; ++y) {
    const int64_t inset = *shape.Inset(y);
    const int64_t neighbours = std::max(shape.Inset(int64_t{y} - 1).value_or(noRow),
                                        shape.Inset(int64_t{y} + 1).value_or(noRow));
    const int64_t runStart = box.left + inset;
    const int64_t runEnd = box.right - 1 - inset;  // inclusive
    // The left part of the outline runs to just before the first pixel of the narrower neighbour row.
    const int64_t outlineEnd = std::min(std::max(runStart, box.left + neighbours - 1), runEnd);
    const int64_t mirroredStart = runEnd - (outlineEnd - runStart);
    const auto span = [&](int64_t from, int64_t to, QRgb color) {  // inclusive ends
      const int left = static_cast<int>(std::clamp<int64_t>(from, visible.left, visible.right));
      const int right = static_cast<int>(std::clamp<int64_t>(to + 1, visible.left, visible.right));
      target.Span(y, left, right, color);
    };
    if (brush) span(outlineEnd + 1, mirroredStart - 1, *brush);
    if (pen) {
      span(runStart, outlineEnd, *pen);
      span(std::max(mirroredStart, outlineEnd + 1), runEnd, *pen);
    }
  }
}

// The pixel at step i of a line that advances one pixel a step along its major
// axis: the minor offset is the nearest whole number to i * minor / major
// (halves round away from the start).
int64_t MinorOffset(int64_t i, int64_t major, int64_t minor) {
  // Lines shorter than 2^30 pixels, every line a screen shows, need no 128-bit division.
  constexpr int64_t kShortLine = int64_t{1} << 30;
  if (major <= kShortLine) return (2 * i * minor + major) / (2 * major);
  return static_cast<int64_t>((static_cast<__int128>(2) * i * minor + major) / (static_cast<__int128>(2) * major));
}

void StrokeLine(const TPaintTarget& target, int64_t x0, int64_t y0, int64_t x1, int64_t y1, QRgb color) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const int64_t major = xMajor ? std::abs(dx) : std::abs(dy);
  const int64_t minor = xMajor ? std::abs(dy) : std::abs(dx);
  if (major == 0) return;
  const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t majorExtent = xMajor ? target.Image.width() : target.Image.height();
  const int64_t minorExtent = xMajor ? target.Image.height() : target.Image.width();
  // Steps 0 .. major - 1 (the end point is not painted), only those inside the image along the major axis.
  int64_t first = 0, last = major - 1;
  if (majorStep > 0) {
    first = std::max(first, -majorStart);
    last = std::min(last, majorExtent - 1 - majorStart);
  } else {
    first = std::max(first, majorStart - (majorExtent - 1));
    last = std::min(last, majorStart);
  }
  if (first > last) return;
  if (minor == 0 && xMajor) {  // a line across is one span
    if (minorStart < 0 || minorStart >= minorExtent) return;
    const int64_t from = majorStart + majorStep * first, to = majorStart + majorStep * last;
    target.Span(static_cast<int>(minorStart), static_cast<int>(std::min(from, to)), static_cast<int>(std::max(from, to)) + 1,
                color);
    return;
  }
  for (int64_t i = first; i <= last; ++i) {
    const int64_t m = majorStart + majorStep * i;
    const int64_t n = minorStart + minorStep * MinorOffset(i, major, minor);
    if (n < 0 || n >= minorExtent) continue;
    const int x = static_cast<int>(xMajor ? m : n), y = static_cast<int>(xMajor ? n : m);
    target.Span(y, x, x + 1, color);
  }
}

// The source pixel that target pixel takes when [sourceStart, sourceStart +
// sourceLength) is scaled onto [targetStart, targetStart + targetLength): the
// one under the target pixel's centre.
int64_t ScaledSource(int64_t target, int64_t targetStart, int64_t targetLength, int64_t sourceStart,
                     int64_t sourceLength) {
  const __int128 offset = (static_cast<__int128>(2) * (target - targetStart) + 1) * sourceLength /
                          (static_cast<__int128>(2) * targetLength);
  return sourceStart + static_cast<int64_t>(offset);
}

// Which pixels of Source a copy with its top-left corner at (X, Y) of Target
// writes, clipped to Target: To in Target, From in Source.
struct TClippedCopy {
  raster::Area To, From;
};

TClippedCopy ClippedCopy(const QImage& Target, int X, int Y, const QImage& Source) {
  const raster::Area to = raster::Clip(Target, X, Y, int64_t{X} + Source.width(), int64_t{Y} + Source.height());
  if (to.Empty()) return {};
  return {to, {static_cast<int>(to.left - int64_t{X}), static_cast<int>(to.top - int64_t{Y}),
               static_cast<int>(to.right - int64_t{X}), static_cast<int>(to.bottom - int64_t{Y})}};
}

}  // namespace

TCanvas::TCanvas(TBitmap& Bitmap)
    : bitmap_(Bitmap), font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() = default;

// Beside the canvas, its one caller, which asks for it before every shape, fill and copy.
QImage& TBitmap::PaintableImage() {
  if (!image_.isNull() && !raster::IsPaintable(image_.format())) {
    SettleText();
    SetPixels(image_.convertToFormat(QImage::Format_RGB32));
    pixel_format_ = pfDevice;
  }
  return image_;
}

QImage& TCanvas::Surface() { return bitmap_.PaintableImage(); }

void TCanvas::ForgetText() {
  text_painter_.reset();
  pending_text_.reset();
}

// What the row will hold shows as blocks.
void TCanvas::RowHandedOut(int Row) {
  if (device_) device_->MarkSpan(bitmap_.image_, Row, 0, bitmap_.Width());
}

void TCanvas::PixelsReplaced() {
  if (device_) device_->MarkAll();
}

void TCanvas::SetDevicePixelRatio(double Ratio, TPoint Origin) {
  if (!(Ratio >= kMinDevicePixelRatio && Ratio <= kMaxDevicePixelRatio))
    throw EInvalidGraphicOperation(Format("Device pixel ratio %s is outside %s to %s",
                                          {std::to_string(Ratio), std::to_string(kMinDevicePixelRatio),
                                           std::to_string(kMaxDevicePixelRatio)}));
  if (Ratio == DevicePixelRatio() && (!device_ || device_->Origin() == Origin)) return;
  if (Ratio != kMinDevicePixelRatio) NoteTextShownScaled();
  if (device_ && Ratio == DevicePixelRatio()) return device_->MoveTo(Origin);
  device_.reset(Ratio == kMinDevicePixelRatio ? nullptr : new TDevicePicture(Ratio, Origin));
}

double TCanvas::DevicePixelRatio() const { return device_ ? device_->Ratio() : kMinDevicePixelRatio; }

const QImage& TCanvas::DevicePicture() {
  if (!device_) return bitmap_.Image();
  SettleTextForDevice();
  return device_->Picture(bitmap_.image_);
}

void TCanvas::CopyArea(int X, int Y, const QImage& Source, const raster::Area& From, raster::CopyMode Mode, QRgb Key) {
  QImage& target = Surface();
  SettleTextIn({X, Y, X + From.Width(), Y + From.Height()}, Mode == raster::CopyMode::Opaque);
  raster::Copy(target, X, Y, Source, From, Mode, Key);
  if (device_) device_->MarkCopy(target, X, Y, Source, From, Mode, Key);
}

void TCanvas::CopyClipped(int X, int Y, const QImage& Source, raster::CopyMode Mode, QRgb Key) {
  const TClippedCopy copy = ClippedCopy(Surface(), X, Y, Source);
  if (!copy.To.Empty()) CopyArea(copy.To.left, copy.To.top, Source, copy.From, Mode, Key);
}

void TCanvas::DrawImage(int X, int Y, const QImage& Picture) {
  if (!Picture.isNull()) CopyClipped(X, Y, Picture, raster::CopyMode::Alpha);
}

void TCanvas::DrawImage(int X, int Y, const QImage& Picture, const QImage& Fine) {
  if (!device_ || Fine.isNull()) return DrawImage(X, Y, Picture);
  if (Picture.isNull()) return;
  QImage& target = Surface();
  const TClippedCopy copy = ClippedCopy(target, X, Y, Picture);
  if (copy.To.Empty()) return;
  // The blocks show what lies under the picture; the picture's own logical
  // pixels stay unmarked, so that the fine picture shows over them.
  SettleTextForDevice();
  device_->Sync(target);
  SettleTextIn(copy.To);
  raster::Copy(target, copy.To.left, copy.To.top, Picture, copy.From, raster::CopyMode::Alpha);
  device_->PaintPicture(copy.To, {X, Y}, Fine);
}

void TCanvas::ChangePixels(const TRect& Rect, const TPixelChange& Change) {
  const QImage& pixels = bitmap_.image_;
  const raster::Area area = raster::Clip(pixels, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  if (area.Empty()) return;
  SettleTextIn(area);
  const int count = area.Width();
  if (!raster::IsPaintable(pixels.format())) {
    // Read as CopyRect reads a bitmap in a palette format, before drawing converts it.
    QImage copy(count, area.Height(), QImage::Format_RGB32);
    const raster::Area all{0, 0, count, area.Height()};
    raster::Copy(copy, 0, 0, pixels, area, raster::CopyMode::Opaque);
    raster::ChangeRows(copy, all, [&](int y, QRgb* row) { Change(area.left, area.top + y, row, count); });
    CopyArea(area.left, area.top, copy, all, raster::CopyMode::Opaque);
    return;
  }
  QImage& surface = Surface();
  raster::ChangeRows(surface, area, [&](int y, QRgb* row) { Change(area.left, y, row, count); });
  if (device_) device_->MarkArea(surface, area);
}

TRect TCanvas::ClipRect() const { return Rect(0, 0, bitmap_.Width(), bitmap_.Height()); }

void TCanvas::FillRect(const TRect& Rect) {
  if (brush_->Style() == bsClear) return;
  const TBox box = Normalized(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
  FillArea(Visible(Surface(), box), raster::OpaquePixel(ColorToRGB(brush_->Color())));
}

void TCanvas::FillArea(const raster::Area& Area, QRgb Color) {
  QImage& image = Surface();
  SettleTextIn(Area, true);
  raster::Fill(image, Area, Color);
  if (device_) device_->MarkArea(image, Area);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) { RoundRect(X1, Y1, X2, Y2, 0, 0); }

void TCanvas::RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3) {
  const TRoundedBox shape(Normalized(X1, Y1, X2, Y2), std::abs(int64_t{X3}), std::abs(int64_t{Y3}));
  SettleTextIn(Visible(Surface(), shape.Box()));
  std::optional<QRgb> pen, brush;
  if (pen_->Style() != psClear) pen = raster::OpaquePixel(ColorToRGB(pen_->Color()));
  if (brush_->Style() != bsClear) brush = raster::OpaquePixel(ColorToRGB(brush_->Color()));
  PaintShape({Surface(), device_.get()}, shape, pen, brush);
}

void TCanvas::LineTo(int X, int Y) {
  if (pen_->Style() != psClear) {
    const TBox ends = Normalized(pen_pos_.X, pen_pos_.Y, X, Y);
    SettleTextIn(Visible(Surface(), {ends.left, ends.top, ends.right + 1, ends.bottom + 1}));
    StrokeLine({Surface(), device_.get()}, pen_pos_.X, pen_pos_.Y, X, Y,
               raster::OpaquePixel(ColorToRGB(pen_->Color())));
  }
  pen_pos_ = {X, Y};
}

void TCanvas::Draw(int X, int Y, TGraphic* Graphic) {
  if (Graphic && !Graphic->Empty()) Graphic->Draw(*this, X, Y);
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source) {
  if (!Canvas || Dest.IsEmpty() || Source.IsEmpty()) return;
  QImage before;  // a copy within the bitmap reads its pixels as they were
  if (Canvas == this) before = bitmap_.Image();
  const QImage& source = Canvas == this ? before : Canvas->bitmap_.Image();
  QImage& target = Surface();
  const raster::Area to = raster::Clip(target, Dest.Left, Dest.Top, Dest.Right, Dest.Bottom);
  if (to.Empty() || source.isNull()) return;
  if (Dest.Width() == Source.Width() && Dest.Height() == Source.Height()) {
    const int64_t shiftX = int64_t{Source.Left} - Dest.Left, shiftY = int64_t{Source.Top} - Dest.Top;
    const raster::Area from = raster::Clip(source, to.left + shiftX, to.top + shiftY, to.right + shiftX,
                                           to.bottom + shiftY);
    CopyArea(static_cast<int>(from.left - shiftX), static_cast<int>(from.top - shiftY), source, from,
             raster::CopyMode::Opaque);
    return;
  }
  // Scaled: each visible target pixel takes its nearest source pixel, when that lies in the source bitmap.
  for (int y = to.top; y < to.bottom; ++y) {
    const int64_t sy = ScaledSource(y, Dest.Top, Dest.Height(), Source.Top, Source.Height());
    if (sy < 0 || sy >= source.height()) continue;
    for (int x = to.left; x < to.right; ++x) {
      const int64_t sx = ScaledSource(x, Dest.Left, Dest.Width(), Source.Left, Source.Width());
      if (sx < 0 || sx >= source.width()) continue;
      const raster::Area pixel{static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(sx) + 1,
                               static_cast<int>(sy) + 1};
      CopyArea(x, y, source, pixel, raster::CopyMode::Opaque);
    }
  }
}

TColor TCanvas::Pixels(int X, int Y) const {
  const QImage& image = bitmap_.Image();
  if (!image.valid(X, Y)) return CLR_INVALID;
  return raster::PixelColor(image.pixel(X, Y));
}

void TCanvas::SetPixels(int X, int Y, TColor Color) {
  const TPaintTarget target{Surface(), device_.get()};
  if (!target.Image.valid(X, Y)) return;
  SettleTextIn({X, Y, X + 1, Y + 1});
  target.Span(Y, X, X + 1, raster::OpaquePixel(ColorToRGB(Color)));
}

