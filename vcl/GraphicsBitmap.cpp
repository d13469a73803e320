// Bitmaps: their pixel formats, resizing, and the file data they are saved as.

#include <QBuffer>
#include <QSet>

#include <algorithm>
#include <cstring>

#include "vcl/Graphics.h"
#include "vcl/Raster.h"

VCL_IMPLEMENT_CLASS(TGraphic, (TClassBuilder<TGraphic, TPersistent>("TGraphic").Build()))

VCL_IMPLEMENT_CLASS(TBitmap, (TClassBuilder<TBitmap, TGraphic>("TBitmap")
                                  .Binary("Data", &TBitmap::Data, &TBitmap::SetData, &TBitmap::HasData)
                                  .Build()))

namespace {

// The largest pixel buffer a bitmap may have: beyond it, creating one is refused.
constexpr int64_t kMaxBitmapBytes = int64_t{1} << 30;
constexpr int kMaxPaletteSize = 256;

QImage::Format QtFormat(TPixelFormat format) {
  switch (format) {
    case pf1bit: return QImage::Format_Mono;
    case pf8bit: return QImage::Format_Indexed8;
    case pf15bit: return QImage::Format_RGB555;
    case pf16bit: return QImage::Format_RGB16;
    case pf24bit: return QImage::Format_BGR888;
    case pf32bit: return QImage::Format_ARGB32;
    case pfDevice: break;
  }
  return QImage::Format_RGB32;
}

std::optional<TPixelFormat> PixelFormatOf(QImage::Format format) {
  switch (format) {
    case QImage::Format_Mono: return pf1bit;
    case QImage::Format_Indexed8: return pf8bit;
    case QImage::Format_RGB555: return pf15bit;
    case QImage::Format_RGB16: return pf16bit;
    case QImage::Format_BGR888: return pf24bit;
    case QImage::Format_ARGB32: return pf32bit;
    case QImage::Format_RGB32: return pfDevice;
    default: return std::nullopt;
  }
}

EInvalidGraphicOperation TooLarge(int width, int height) {
  return EInvalidGraphicOperation(
      Format("Cannot create a bitmap of %d x %d pixels", {std::to_string(width), std::to_string(height)}));
}

// A palette for an indexed bitmap that has none yet: black and white, or 256 greys.
QVector<QRgb> DefaultPalette(QImage::Format format) {
  if (format == QImage::Format_Mono) return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
  QVector<QRgb> greys;
  for (int i = 0; i < kMaxPaletteSize; ++i) greys.append(qRgb(i, i, i));
  return greys;
}

// A new image of the size, black (alpha 0 in pf32bit), with the palette of like.
QImage BlankImage(int width, int height, QImage::Format format, const QImage& like) {
  QImage image(width, height, format);
  if (image.isNull()) throw TooLarge(width, height);
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8)
    image.setColorTable(like.format() == format ? like.colorTable() : DefaultPalette(format));
  if (format == QImage::Format_RGB32)
    image.fill(QColor(Qt::black));
  else
    image.fill(0);
  return image;
}

// Copies the top-left pixels that both images have.
void CopyOverlap(QImage& to, const QImage& from) {
  const int width = std::min(to.width(), from.width());
  const int height = std::min(to.height(), from.height());
  if (to.format() == QImage::Format_Mono) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) to.setPixel(x, y, from.pixelIndex(x, y));
    return;
  }
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(to.depth() / 8);
  for (int y = 0; y < height; ++y) std::memcpy(to.scanLine(y), from.constScanLine(y), bytes);
}

// The image in a palettised format, with an exact palette when its colours fit one.
QImage Palettised(const QImage& image, QImage::Format format) {
  const qsizetype capacity = format == QImage::Format_Mono ? 2 : kMaxPaletteSize;
  QSet<QRgb> colors;
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height() && colors.size() <= capacity; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width() && colors.size() <= capacity; ++x) colors.insert(row[x]);
  }
  if (colors.size() > capacity) return pixels.convertToFormat(format);
  return pixels.convertToFormat(format, QVector<QRgb>(colors.begin(), colors.end()));
}

// The image in a new format, keeping the picture as far as the format can hold it.
QImage Converted(const QImage& image, QImage::Format format) {
  if (image.format() == format) return image;
  if (format == QImage::Format_Mono || format == QImage::Format_Indexed8) return Palettised(image, format);
  return image.convertToFormat(format);
}

constexpr int kScreenDotsPerMeter = 3780;  // kScreenPixelsPerInch in dots per meter, as Qt rounds it

}  // namespace

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* Source) {
  if (!Source) {
    SetImage(QImage());
    return;
  }
  const auto* source = dynamic_cast<TBitmap*>(Source);
  if (!source) return TPersistent::Assign(Source);
  SetPixels(source->Image());
  width_ = source->width_;
  height_ = source->height_;
  pixel_format_ = source->pixel_format_;
  alpha_format_ = source->alpha_format_;
  transparent_mode_ = source->transparent_mode_;
  transparent_color_ = source->transparent_color_;
  SetTransparent(source->Transparent());
  PixelsReplaced();
}

void TBitmap::SetWidth(int Value) { Resize(Value, height_); }
void TBitmap::SetHeight(int Value) { Resize(width_, Value); }
void TBitmap::SetSize(int AWidth, int AHeight) { Resize(AWidth, AHeight); }

void TBitmap::Resize(int AWidth, int AHeight) {
  const int width = std::max(AWidth, 0);
  const int height = std::max(AHeight, 0);
  if (width == width_ && height == height_) return;
  SettleText();
  QImage resized;
  if (width > 0 && height > 0) {
    if (int64_t{width} * height > kMaxBitmapBytes / static_cast<int64_t>(sizeof(QRgb))) throw TooLarge(width, height);
    resized = BlankImage(width, height, QtFormat(pixel_format_), image_);
    if (!image_.isNull()) CopyOverlap(resized, image_);
  }
  SetPixels(resized);
  width_ = width;
  height_ = height;
  PixelsReplaced();
}

void TBitmap::SetPixelFormat(TPixelFormat Value) {
  if (Value == pixel_format_) return;
  SettleText();
  pixel_format_ = Value;
  if (!image_.isNull()) SetPixels(Converted(image_, QtFormat(Value)));
  PixelsReplaced();
}

TColor TBitmap::TransparentColor() const {
  if (transparent_mode_ == tmFixed) return transparent_color_;
  if (image_.isNull()) return clDefault;
  return raster::PixelColor(Image().pixel(0, image_.height() - 1));
}

void TBitmap::SetTransparentColor(TColor Value) {
  transparent_color_ = Value;
  transparent_mode_ = tmFixed;
}

uint8_t* TBitmap::ScanLine(int Row) {
  if (image_.isNull() || Row < 0 || Row >= image_.height())
    throw EInvalidGraphicOperation("Scan line index out of range");
  SettleText();
  if (canvas_) canvas_->RowHandedOut(Row);
  return image_.scanLine(Row);
}

// The canvas's text painter paints on the old pixels: it ends first.
void TBitmap::SetPixels(QImage Pixels) {
  if (canvas_) canvas_->ForgetText();
  image_ = std::move(Pixels);
}

void TBitmap::SettleText() const {
  if (canvas_) canvas_->SettleText();
}

const QImage& TBitmap::Image() const {
  SettleText();
  return image_;
}

void TBitmap::PixelsReplaced() {
  if (canvas_) canvas_->PixelsReplaced();
}

TCanvas* TBitmap::Canvas() {
  if (!canvas_) canvas_.reset(new TCanvas(*this));
  return canvas_.get();
}

std::vector<uint8_t> TBitmap::Data() const {
  if (image_.isNull()) return {};
  // The picture is saved at the screen's density, whatever density the file it
  // came from gave: the saved data then depend on the pixels alone, and a form
  // saved, loaded and saved again gives the same text.
  QImage picture = Image();
  picture.setDotsPerMeterX(kScreenDotsPerMeter);
  picture.setDotsPerMeterY(kScreenDotsPerMeter);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

void TBitmap::SetImage(const QImage& Value) {
  const std::optional<TPixelFormat> format = PixelFormatOf(Value.format());
  SetPixels(format || Value.isNull() ? Value
                                     : Value.convertToFormat(Value.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                     : QImage::Format_RGB32));
  if (!Value.isNull()) pixel_format_ = format.value_or(Value.hasAlphaChannel() ? pf32bit : pfDevice);
  width_ = image_.width();
  height_ = image_.height();
  PixelsReplaced();
}

void TBitmap::Draw(TCanvas& Canvas, int X, int Y) const {
  if (image_.isNull()) return;
  raster::CopyMode mode = raster::CopyMode::Opaque;
  QRgb key = 0;
  if (Transparent()) {
    mode = raster::CopyMode::ColorKey;
    key = raster::OpaquePixel(ColorToRGB(TransparentColor()));
  } else if (pixel_format_ == pf32bit && alpha_format_ == afDefined) {
    mode = raster::CopyMode::Alpha;
  }
  Canvas.CopyClipped(X, Y, Image(), mode, key);
}

