#include "vcl/DevicePicture.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "vcl/GraphicsErrors.h"
#include "vcl/PixelRuns.h"
#include "vcl/SysUtils.h"

namespace {

// Pixel (X, Y) of Image, read straight from its row Row in the formats canvases and image lists hold.
QRgb PixelOfRow(const QImage& Image, const uchar* Row, int X, int Y) {
  switch (Image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: return reinterpret_cast<const QRgb*>(Row)[X];
    case QImage::Format_BGR888: {
      const uchar* bgr = Row + static_cast<ptrdiff_t>(X) * 3;
      return qRgb(bgr[2], bgr[1], bgr[0]);
    }
    default: return Image.pixel(X, Y);
  }
}

// Pixels Left .. Right - 1 of row Y of Image, as PixelOfRow reads them.
void ReadRow(const QImage& Image, int Y, int Left, int Right, std::vector<QRgb>& Pixels) {
  Pixels.resize(static_cast<size_t>(Right - Left));
  const uchar* row = Image.constScanLine(Y);
  if (Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32) {
    std::copy_n(reinterpret_cast<const QRgb*>(row) + Left, Right - Left, Pixels.begin());
    return;
  }
  for (int x = Left; x < Right; ++x) Pixels[static_cast<size_t>(x - Left)] = PixelOfRow(Image, row, x, Y);
}

// Pixels 0 .. Width - 1 of row Y of Image: straight from the image where it holds them as PixelOfRow reads them, else read into Read.
const QRgb* RowPixels(const QImage& Image, int Y, int Width, std::vector<QRgb>& Read) {
  if (Image.format() == QImage::Format_RGB32 || Image.format() == QImage::Format_ARGB32)
    return reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
  ReadRow(Image, Y, 0, Width, Read);
  return Read.data();
}

}  // namespace

TDevicePicture::TDevicePicture(double Ratio, TPoint Origin) : ratio_(Ratio), origin_(Origin) {}

TDevicePicture::~TDevicePicture() = default;

int TDevicePicture::Edge(int Logical, int Origin) const {
  // Both roundings in 64 bits: the bitmap may lie far out on the device's grid.
  return static_cast<int>(DeviceCoordinate(int64_t{Origin} + Logical, ratio_) - DeviceCoordinate(Origin, ratio_));
}

std::vector<int> TDevicePicture::Edges(int Count, int Origin) const {
  std::vector<int> edges(static_cast<size_t>(Count) + 1);
  // As Edge finds each, the corner's own place found once.
  const int64_t corner = DeviceCoordinate(Origin, ratio_);
  for (int i = 0; i <= Count; ++i)
    edges[static_cast<size_t>(i)] = static_cast<int>(DeviceCoordinate(int64_t{Origin} + i, ratio_) - corner);
  return edges;
}

QRect TDevicePicture::DeviceRect(const raster::Area& Area) const {
  // Areas inside the bitmap, all but the first sizing, read the edges found when it was sized.
  const auto edge = [this](int logical, int origin, const std::vector<int>& edges) {
    return logical >= 0 && static_cast<size_t>(logical) < edges.size() ? edges[static_cast<size_t>(logical)]
                                                                       : Edge(logical, origin);
  };
  const int left = edge(Area.left, origin_.X, column_edges_), top = edge(Area.top, origin_.Y, row_edges_);
  return QRect(QPoint(left, top), QPoint(edge(Area.right, origin_.X, column_edges_) - 1,
                                         edge(Area.bottom, origin_.Y, row_edges_) - 1));
}

void TDevicePicture::MoveTo(TPoint Origin) {
  if (Origin == origin_) return;
  origin_ = Origin;
  logical_size_ = {};  // sized anew at the next mark or sync
}

namespace {

// The format of the picture that shows Logical.
QImage::Format PictureFormat(const QImage& Logical) {
  return raster::IsPaintable(Logical.format()) ? Logical.format() : QImage::Format_RGB32;
}

}  // namespace

bool TDevicePicture::Fits(const QImage& Logical) const {
  return Logical.size() == logical_size_ && PictureFormat(Logical) == Shown().format();
}

void TDevicePicture::SizePicture(const QSize& Size, QImage::Format Format) {
  const auto fits = [&] { return Shown().size() == Size && Shown().format() == Format; };
  if (fits()) return;
  const int left = shown_;
  shown_ = 1 - shown_;
  // The painter ends before its picture does.
  if (!fits()) {
    pictures_[shown_].TextPainter.reset();
    pictures_[shown_] = {QImage(Size, Format)};
  }
  // Only a picture a device pixel's rounding away from this size is kept: a
  // bitmap sized anew keeps no picture of its old size.
  TPicture& other = pictures_[left];
  const QSize apart = other.Picture.size() - Size;
  if (std::abs(apart.width()) > 1 || std::abs(apart.height()) > 1) {
    other.TextPainter.reset();
    other = {};
  }
}

void TDevicePicture::Fit(const QImage& Logical) {
  if (Fits(Logical)) return;
  const QImage::Format format = PictureFormat(Logical);
  const raster::Area all{0, 0, Logical.width(), Logical.height()};
  // A menu's items lie one below the other: their columns keep their edges.
  if (column_edges_.size() != static_cast<size_t>(all.right) + 1 || edges_origin_.X != origin_.X)
    column_edges_ = Edges(all.right, origin_.X);
  if (row_edges_.size() != static_cast<size_t>(all.bottom) + 1 || edges_origin_.Y != origin_.Y)
    row_edges_ = Edges(all.bottom, origin_.Y);
  edges_origin_ = origin_;
  const QRect device = DeviceRect(all);
  SizePicture(device.size(), format);
  if (Shown().isNull() && !device.isEmpty())
    throw EInvalidGraphicOperation(
        Format("A bitmap of %d x %d pixels is too large to show at a device pixel ratio of %s",
               {std::to_string(all.right), std::to_string(all.bottom), std::to_string(ratio_)}));
  Shown().setDevicePixelRatio(ratio_);
  logical_size_ = Logical.size();
  // The next sync shows every pixel and clears the mask.
  marked_.resize(static_cast<size_t>(all.right) * static_cast<size_t>(all.bottom));
  marked_box_ = {};
  whole_ = true;
}

void TDevicePicture::Mark(int Y, int Left, int Right) {
  if (Left >= Right || whole_) return;
  const size_t row = static_cast<size_t>(Y) * static_cast<size_t>(logical_size_.width());
  std::fill(marked_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(Left)),
            marked_.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(Right)), uint8_t{1});
  if (marked_box_.Empty()) {
    marked_box_ = {Left, Y, Right, Y + 1};
    return;
  }
  marked_box_ = {std::min(marked_box_.left, Left), std::min(marked_box_.top, Y), std::max(marked_box_.right, Right),
                 std::max(marked_box_.bottom, Y + 1)};
}

void TDevicePicture::MarkSpan(const QImage& Logical, int Y, int Left, int Right) {
  Fit(Logical);
  Mark(Y, Left, Right);
}

void TDevicePicture::MarkArea(const QImage& Logical, const raster::Area& Area) {
  Fit(Logical);
  if (whole_) return;
  for (int y = Area.top; y < Area.bottom; ++y) Mark(y, Area.left, Area.right);
}

void TDevicePicture::MarkCopy(const QImage& Logical, int X, int Y, const QImage& Source, const raster::Area& From,
                              raster::CopyMode Mode, QRgb Key) {
  const bool blends = Mode == raster::CopyMode::Alpha && Source.hasAlphaChannel();
  if (Mode == raster::CopyMode::Opaque || (Mode == raster::CopyMode::Alpha && !blends))
    return MarkArea(Logical, {X, Y, X + From.Width(), Y + From.Height()});
  Fit(Logical);
  if (whole_) return;
  // A colour-keyed copy skips the key's pixels, and a blend leaves the fully transparent ones as they were.
  const auto written = [&](QRgb pixel) { return blends ? qAlpha(pixel) != 0 : ((pixel ^ Key) & RGB_MASK) != 0; };
  for (int row = 0; row < From.Height(); ++row) {
    const uchar* pixels = Source.constScanLine(From.top + row);
    for (int column = 0; column < From.Width(); ++column)
      if (written(PixelOfRow(Source, pixels, From.left + column, From.top + row)))
        Mark(Y + row, X + column, X + column + 1);
  }
}

raster::Area TDevicePicture::Unsynced(const QImage& Logical) const {
  if (whole_ || !Fits(Logical)) return {0, 0, Logical.width(), Logical.height()};
  return marked_box_;
}

void TDevicePicture::Sync(const QImage& Logical) {
  Fit(Logical);
  if (whole_) return SyncWhole(Logical);
  const int width = logical_size_.width();
  const int left = marked_box_.left;
  std::vector<QRgb>& blocks = pictures_[shown_].Blocks;
  std::vector<QRgb> pixels;
  for (int y = marked_box_.top; y < marked_box_.bottom; ++y) {
    uint8_t* row = marked_.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    ReadRow(Logical, y, left, marked_box_.right, pixels);
    const auto pixel = [&](int x) { return pixels[static_cast<size_t>(x - left)]; };
    // Runs of marked pixels of one colour become one block row.
    for (int x = left; x < marked_box_.right;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      const QRgb color = pixel(x);
      int end = x + 1;
      while (end < marked_box_.right && row[end] && pixel(end) == color) ++end;
      std::fill(row + x, row + end, uint8_t{0});
      if (!blocks.empty()) {
        const auto at = blocks.begin() + static_cast<ptrdiff_t>(y) * width;
        std::fill(at + x, at + end, color);
      }
      const QRect block = DeviceRect({x, y, end, y + 1});
      raster::Fill(Shown(), {block.left(), block.top(), block.right() + 1, block.bottom() + 1}, color);
      x = end;
    }
  }
  marked_box_ = {};
}

void TDevicePicture::SyncWhole(const QImage& Logical) {
  std::fill(marked_.begin(), marked_.end(), uint8_t{0});
  marked_box_ = {};
  whole_ = false;
  if (Shown().isNull()) return;
  SyncRows(Logical, ShowsBlocksAtEdges());
  TPicture& shown = pictures_[shown_];
  shown.Columns = column_edges_;
  shown.Rows = row_edges_;
  shown.Drawn.assign(static_cast<size_t>(logical_size_.height()), {});
}

bool TDevicePicture::ShowsBlocksAtEdges() const {
  const TPicture& shown = pictures_[shown_];
  return !shown.Blocks.empty() && shown.Columns == column_edges_ && shown.Rows == row_edges_;
}

namespace {

// The rows of a picture at the device's resolution, found once for all the spans written into them.
struct TDeviceRows {
  explicit TDeviceRows(QImage& Picture)
      : bits(Picture.bits()),
        stride(Picture.bytesPerLine()),
        pixelBytes(Picture.depth() / 8),
        format(Picture.format()) {}
  uchar* Row(int Y) const { return bits + static_cast<ptrdiff_t>(Y) * stride; }
  // Fills device columns Edges[From] .. Edges[To] of row Y with the blocks of Pixels[From] .. Pixels[To - 1].
  void FillBlocks(int Y, const QRgb* Pixels, int From, int To, const std::vector<int>& Edges) const {
    for (int x = From; x < To;) {
      const int end = EndOfRun(Pixels, x + 1, To, Pixels[x]);
      raster::FillSpan(Row(Y), format, Edges[static_cast<size_t>(x)], Edges[static_cast<size_t>(end)], Pixels[x]);
      x = end;
    }
  }
  // Copies device columns Left .. Right - 1 of row From to rows From + 1 .. To - 1.
  void CopyDown(int From, int To, int Left, int Right) const {
    const ptrdiff_t offset = static_cast<ptrdiff_t>(Left) * pixelBytes;
    const size_t bytes = static_cast<size_t>(Right - Left) * static_cast<size_t>(pixelBytes);
    for (int row = From + 1; row < To; ++row) std::memcpy(Row(row) + offset, Row(From) + offset, bytes);
  }

  uchar* bits;
  ptrdiff_t stride;
  int pixelBytes;
  QImage::Format format;
};

// The smallest span holding A and B.
TSpan Hull(TSpan A, TSpan B) {
  if (A.Empty()) return B;
  if (B.Empty()) return A;
  return {std::min(A.Left, B.Left), std::max(A.Right, B.Right)};
}

bool Meet(TSpan A, TSpan B) { return !A.Empty() && !B.Empty() && A.Left <= B.Right && B.Left <= A.Right; }

// Adds Span to the two spans of Spans: kept apart from both while one is free, else joined to the nearer.
void AddSpan(std::array<TSpan, 2>& Spans, TSpan Span) {
  if (Span.Empty()) return;
  for (TSpan& kept : Spans)
    if (Meet(kept, Span)) {
      kept = Hull(kept, Span);
      if (Meet(Spans[0], Spans[1])) Spans = {Hull(Spans[0], Spans[1]), TSpan{}};
      return;
    }
  for (TSpan& kept : Spans)
    if (kept.Empty()) {
      kept = Span;
      return;
    }
  const auto gap = [&](TSpan kept) { return std::max(kept.Left - Span.Right, Span.Left - kept.Right); };
  TSpan& nearer = gap(Spans[0]) <= gap(Spans[1]) ? Spans[0] : Spans[1];
  nearer = Hull(nearer, Span);
  if (Meet(Spans[0], Spans[1])) Spans = {Hull(Spans[0], Spans[1]), TSpan{}};
}

// The spans of a row to show anew: Changed, where its pixels differ from their
// blocks, and Drawn, where something was drawn over them, within Width
// columns, none meeting another.
std::array<TSpan, 3> ChangedSpans(TSpan Changed, const std::array<TSpan, 2>& Drawn, int Width) {
  std::array<TSpan, 3> spans{Changed};
  for (size_t i = 0; i < Drawn.size(); ++i)
    spans[i + 1] = {std::clamp(Drawn[i].Left, 0, Width), std::clamp(Drawn[i].Right, 0, Width)};
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 1; i < spans.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (Meet(spans[j], spans[i])) {
          spans[j] = Hull(spans[j], spans[i]);
          spans[i] = {};
          joined = true;
        }
  }
  return spans;
}

}  // namespace

// Each logical row's blocks are filled into the first of its device rows and
// copied to the others. A row starts as a copy of the one above it, and only
// the pixels between its first and last that differ from that row are filled.
// In a picture that shows the blocks it was last shown with, only the spans of
// a row that differ from their blocks or were drawn over are shown so: the
// rows of a menu's next item differ mostly in their text.
void TDevicePicture::SyncRows(const QImage& Logical, bool ShowsBlocks) {
  const int width = logical_size_.width();
  const auto count = static_cast<size_t>(width);
  TPicture& shown = pictures_[shown_];
  shown.Blocks.resize(count * static_cast<size_t>(logical_size_.height()));
  const TDeviceRows rows(Shown());
  std::vector<QRgb> read, readAbove;
  const QRgb* above = nullptr;
  for (int y = 0; y < logical_size_.height(); ++y, std::swap(read, readAbove)) {
    QRgb* blocks = shown.Blocks.data() + static_cast<ptrdiff_t>(y) * width;
    const QRgb* pixels = RowPixels(Logical, y, width, read);
    std::array<TSpan, 3> spans{TSpan{0, width}};
    if (ShowsBlocks) {
      const std::array<TSpan, 2>& drawn = shown.Drawn[static_cast<size_t>(y)];
      // Most rows show what they showed, which a comparison of the whole rows tells fastest.
      const bool same = std::memcmp(pixels, blocks, count * sizeof(QRgb)) == 0;
      if (same && drawn[0].Empty() && drawn[1].Empty()) {
        above = pixels;
        continue;
      }
      const int first = same ? width : FirstDifference(pixels, blocks, 0, width);
      spans = ChangedSpans({first, EndOfDifferences(pixels, blocks, first, width)}, drawn, width);
    }
    const int top = row_edges_[static_cast<size_t>(y)], bottom = row_edges_[static_cast<size_t>(y) + 1];
    for (const TSpan& span : spans) {
      if (span.Empty()) continue;
      const int left = column_edges_[static_cast<size_t>(span.Left)];
      const int right = column_edges_[static_cast<size_t>(span.Right)];
      int from = span.Left, to = span.Right;  // the pixels that differ from the row above
      if (above) {
        rows.CopyDown(top - 1, top + 1, left, right);
        const bool whole = span.Left == 0 && span.Right == width;
        from = whole && std::memcmp(pixels, above, count * sizeof(QRgb)) == 0
                   ? to
                   : FirstDifference(pixels, above, span.Left, span.Right);
        to = EndOfDifferences(pixels, above, from, span.Right);
      }
      rows.FillBlocks(top, pixels, from, to, column_edges_);
      rows.CopyDown(top, bottom, left, right);
      std::copy(pixels + span.Left, pixels + span.Right, blocks + span.Left);
    }
    above = pixels;
  }
}

void TDevicePicture::Overdraw(const raster::Area& Reach) {
  std::vector<std::array<TSpan, 2>>& drawn = pictures_[shown_].Drawn;
  const int top = std::max(Reach.top, 0), bottom = std::min<int>(Reach.bottom, static_cast<int>(drawn.size()));
  for (int y = top; y < bottom; ++y) AddSpan(drawn[static_cast<size_t>(y)], {Reach.left, Reach.right});
}

const QImage& TDevicePicture::Picture(const QImage& Logical) {
  Sync(Logical);
  return Shown();
}

QPainter& TDevicePicture::TextPainter(const TTextStyle& Style) {
  TPicture& shown = pictures_[shown_];
  if (!shown.TextPainter) {
    shown.TextPainter = std::make_unique<QPainter>(&Shown());
    shown.FontSerial = 0;
  }
  QPainter& painter = *shown.TextPainter;
  // What drew the last line may have set them otherwise: they are kept only as the painter still holds them.
  if (shown.FontSerial != Style.FontSerial || !painter.font().isCopyOf(shown.FontSet)) {
    painter.setFont(Style.Font);
    shown.FontSet = painter.font();
    shown.FontSerial = Style.FontSerial;
  }
  if (shown.PenSet.color().rgba() != Style.Color || painter.pen() != shown.PenSet) {
    painter.setPen(QColor::fromRgba(Style.Color));
    shown.PenSet = painter.pen();
  }
  return painter;
}

void TDevicePicture::PaintText(const raster::Area& Clip, const TTextStyle& Style,
                               const std::function<void(QPainter&)>& Paint, std::optional<raster::Area> Reach) {
  const QRect device = DeviceRect(Clip);
  if (device.isEmpty()) return;
  QPainter& painter = TextPainter(Style);
  painter.resetTransform();
  painter.setClipRect(QRectF(device.left() / ratio_, device.top() / ratio_, device.width() / ratio_,
                             device.height() / ratio_));
  // The bitmap's logical point P lies at (Origin + P) * r on the device, less where the bitmap's corner lies.
  const auto shift = [this](int origin) {
    return static_cast<double>(origin) - static_cast<double>(DeviceCoordinate(origin, ratio_)) / ratio_;
  };
  painter.translate(shift(origin_.X), shift(origin_.Y));
  Overdraw(Reach.value_or(Clip));
  Paint(painter);
}

void TDevicePicture::PaintText(const raster::Area& Clip, const TTextStyle& Style, const TTextDrawing& Drawing,
                               const std::function<void(QPainter&)>& Paint) {
  const QRect patch = DeviceRect(Clip).intersected(Shown().rect());
  if (!KeepsTextPatch(Shown(), patch)) return PaintText(Clip, Style, Paint);
  const TTextPatchKey key{Drawing, Clip, ratio_, origin_, Shown().format()};
  if (ReplayTextPatch(key, Shown(), patch)) return Overdraw(Clip);
  QImage before = Shown().copy(patch);
  PaintText(Clip, Style, Paint);
  RememberTextPatch(key, std::move(before), Shown(), patch);
}

void TDevicePicture::PaintPicture(const raster::Area& Clip, TPoint At, const QImage& Fine) {
  const QRect corner(QPoint(Edge(At.X, origin_.X), Edge(At.Y, origin_.Y)), Fine.size());
  const QRect shown = DeviceRect(Clip).intersected(corner).intersected(Shown().rect());
  if (shown.isEmpty()) return;
  const raster::Area from{shown.left() - corner.left(), shown.top() - corner.top(), shown.right() + 1 - corner.left(),
                          shown.bottom() + 1 - corner.top()};
  Overdraw(Clip);
  raster::Copy(Shown(), shown.left(), shown.top(), Fine, from, raster::CopyMode::Alpha);
}
