/*
 * Keeps a list of pictures of one size and draws them plain, greyed, highlighted, as a mask or
 * over a background colour. Add and AddMasked turn a bitmap into 32-bit pixels, fold its mask or
 * key colour into the alpha channel and pass the result to AddPictures, which cuts it into cells,
 * so no separate mask is kept. Draw sends a kept picture through Rendering, which works on a copy,
 * and on to the canvas. The size has to be set before pictures are added, since changing it
 * empties the list. Bitmap and SetBitmap save and load the whole list as one PNG strip.
 */
#include "vcl/ImgList.h"

#include <QBuffer>

#include <limits>

#include "vcl/Raster.h"

const TEnumInfo DrawingStyleInfo{"TDrawingStyle", {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"}};
const TEnumInfo ImageTypeInfo{"TImageType", {"itImage", "itMask"}};

VCL_IMPLEMENT_CLASS(TCustomImageList,
                    (TClassBuilder<TCustomImageList, TComponent>("TCustomImageList")
                         .Color("BkColor", &TCustomImageList::BkColor, &TCustomImageList::SetBkColor, nullptr, clNone)
                         .Enum("DrawingStyle", &TCustomImageList::DrawingStyle, &TCustomImageList::SetDrawingStyle,
                               DrawingStyleInfo, dsNormal)
                         .Integer("Height", &TCustomImageList::Height, &TCustomImageList::SetHeight,
                                  TCustomImageList::kDefaultSize)
                         .Enum("ImageType", &TCustomImageList::ImageType, &TCustomImageList::SetImageType,
                               ImageTypeInfo, itImage)
                         .Bool("Masked", &TCustomImageList::Masked, &TCustomImageList::SetMasked, true)
                         .Integer("Width", &TCustomImageList::Width, &TCustomImageList::SetWidth,
                                  TCustomImageList::kDefaultSize)
                         // After the size, which empties the list when it is read.
                         .Binary("Bitmap", &TCustomImageList::Bitmap, &TCustomImageList::SetBitmap,
                                 &TCustomImageList::HasImages)
                         .Build()))

VCL_IMPLEMENT_CLASS(TImageList, (TClassBuilder<TImageList, TCustomImageList>("TImageList").Build()))

namespace {

constexpr const char* kInsertImageError = "Unable to insert an image";
constexpr int kMaxChannel = 255;
// Quarters of the highlight colour that dsFocus and dsSelected mix into a picture.
constexpr int kFocusQuarters = 1;
constexpr int kSelectedQuarters = 2;
constexpr int kQuarters = 4;
// Luma weights (per thousand) of the greyed rendering.
constexpr int kRedWeight = 299, kGreenWeight = 587, kBlueWeight = 114, kWeightSum = 1000;

// Applies change to every pixel of a 32-bit picture.
template <class Change>
void ForEachPixel(QImage& picture, Change change) {
  // Rows are read as QRgb, so the picture must hold 32 bits a pixel. The non-const scanLine
  // detaches shared pixels first, which is why callers that take their QImage by value leave the
  // caller's picture unchanged.
  for (int y = 0; y < picture.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) row[x] = change(row[x]);
  }
}

// Stops at the first pixel with any alpha. A 32-bit bitmap whose alpha is zero throughout would
// otherwise be drawn as nothing at all, so PicturePixels makes it opaque.
bool HasNoAlpha(const QImage& picture) {
  for (int y = 0; y < picture.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if (qAlpha(row[x]) != 0) return false;
  }
  return true;
}

// The pixels of Image as 32-bit with alpha: a pf32bit bitmap's own alpha,
// unless it has none at all; every other bitmap is opaque.
QImage PicturePixels(const TBitmap& image) {
  QImage pixels = image.Image().convertToFormat(QImage::Format_ARGB32);
  if (image.PixelFormat() != pf32bit || HasNoAlpha(pixels))
    ForEachPixel(pixels, [](QRgb p) { return p | 0xFF000000u; });
  return pixels;
}

// Makes the pixels of color transparent.
void ClearColor(QImage& picture, QRgb color) {
  // The comparison leaves out alpha, and a matching pixel keeps its colour with alpha 0: for the
  // key 0xFFFF00FF, the pixel 0xFFFF00FF becomes 0x00FF00FF.
  ForEachPixel(picture, [color](QRgb p) { return ((p ^ color) & RGB_MASK) == 0 ? p & RGB_MASK : p; });
}

// A weighted mean in quarters, rounded down: channel 100 and highlight 200 give 125 at one quarter
// and 150 at two. With quarters from 0 to 4 the result stays between the two values.
int Mix(int channel, int highlight, int quarters) {
  return (channel * (kQuarters - quarters) + highlight * quarters) / kQuarters;
}

QImage Highlighted(QImage picture, int quarters) {
  const QRgb highlight = raster::OpaquePixel(ColorToRGB(clHighlight));
  ForEachPixel(picture, [&](QRgb p) {
    return qRgba(Mix(qRed(p), qRed(highlight), quarters), Mix(qGreen(p), qGreen(highlight), quarters),
                 Mix(qBlue(p), qBlue(highlight), quarters), qAlpha(p));
  });
  return picture;
}

// The greyed rendering of a disabled picture: each pixel's luma at the pixel's
// own alpha, so a greyed picture covers what lies behind it as much as the
// picture itself does.
QImage Greyed(QImage picture) {
  ForEachPixel(picture, [](QRgb p) {
    // The weights add up to kWeightSum, so white stays 255 and no sum leaves the channel's range;
    // pure red gives 255 * 299 / 1000 = 76.
    const int grey = (qRed(p) * kRedWeight + qGreen(p) * kGreenWeight + qBlue(p) * kBlueWeight) / kWeightSum;
    return qRgba(grey, grey, grey, qAlpha(p));
  });
  return picture;
}

// Black where the picture shows, white where it is transparent.
QImage MaskOf(QImage picture) {
  // Only alpha 0 counts as transparent, so a faint edge pixel of alpha 1 is already black in the
  // mask.
  ForEachPixel(picture, [](QRgb p) { return qAlpha(p) == 0 ? qRgb(kMaxChannel, kMaxChannel, kMaxChannel) : qRgb(0, 0, 0); });
  return picture;
}

// The picture laid over an opaque background colour.
QImage Over(const QImage& picture, QRgb background) {
  QImage result(picture.size(), QImage::Format_ARGB32);
  result.fill(background);
  raster::Copy(result, 0, 0, picture, {0, 0, picture.width(), picture.height()}, raster::CopyMode::Alpha);
  return result;
}

}  // namespace

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

// Setting the same width again keeps the pictures. Any other value drops them, because they were
// cut to the old width.
void TCustomImageList::SetWidth(int Value) {
  if (Value == width_) return;
  width_ = Value;
  Clear();
}

void TCustomImageList::SetHeight(int Value) {
  if (Value == height_) return;
  height_ = Value;
  Clear();
}

int TCustomImageList::AddPictures(const QImage& Strip) {
  // Only whole cells count: a strip 50 wide with pictures 16 wide gives 3, and its last 2 columns
  // are dropped. The division is reached only when HasSize holds.
  const int count = HasSize() ? Strip.width() / width_ : 0;
  if (count == 0) throw EInvalidOperation(kInsertImageError);
  const int first = Count();
  // Only the top height_ rows are used; where the strip is lower than that, QImage::copy fills the
  // rest with transparent pixels.
  for (int i = 0; i < count; ++i) images_.push_back(Strip.copy(i * width_, 0, width_, height_));
  return first;
}

// White in the mask means transparent, any other colour leaves the pixel as it is. Returns the
// index of the first picture added, as one wide bitmap may hold several.
int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
  if (!Image || Image->Empty()) throw EInvalidOperation(kInsertImageError);
  QImage pixels = PicturePixels(*Image);
  if (Mask && masked_ && !Mask->Empty()) {
    const QImage mask = Mask->Image().convertToFormat(QImage::Format_RGB32);
    // Only the area both share is masked, so pixels beyond a smaller mask keep their alpha.
    for (int y = 0; y < std::min(pixels.height(), mask.height()); ++y)
      for (int x = 0; x < std::min(pixels.width(), mask.width()); ++x)
        if ((mask.pixel(x, y) & RGB_MASK) == RGB_MASK) pixels.setPixel(x, y, pixels.pixel(x, y) & RGB_MASK);
  }
  return AddPictures(pixels);
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (!Image || Image->Empty()) throw EInvalidOperation(kInsertImageError);
  QImage pixels = PicturePixels(*Image);
  if (masked_) {
    // clDefault takes the key colour from the bitmap's bottom left pixel.
    const TColor key = MaskColor == clDefault ? Image->Canvas()->Pixels(0, Image->Height() - 1) : ColorToRGB(MaskColor);
    ClearColor(pixels, raster::OpaquePixel(key));
  }
  return AddPictures(pixels);
}

// The order decides which setting wins: a mask ignores all the others, and a disabled picture is
// greyed without any highlight. The background is laid under last, so that neither greying nor
// highlighting changes its colour.
QImage TCustomImageList::Rendering(const QImage& picture, TDrawingStyle ADrawingStyle, TImageType AImageType,
                                   bool Enabled) const {
  if (AImageType == itMask) return MaskOf(picture);
  QImage shown = picture;
  if (!Enabled)
    shown = Greyed(picture);
  else if (ADrawingStyle == dsFocus)
    shown = Highlighted(picture, kFocusQuarters);
  else if (ADrawingStyle == dsSelected)
    shown = Highlighted(picture, kSelectedQuarters);
  if (ADrawingStyle != dsTransparent && bk_color_ != clNone)
    shown = Over(shown, raster::OpaquePixel(ColorToRGB(bk_color_)));
  return shown;
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  Draw(Canvas, X, Y, Index, drawing_style_, image_type_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) const {
  // An index outside the list, such as -1, draws nothing and raises no error.
  if (!Canvas || Index < 0 || Index >= Count()) return;
  const QImage shown = Rendering(Picture(Index), ADrawingStyle, AImageType, Enabled);
  const double ratio = Canvas->DevicePixelRatio();
  const QImage fine = ratio > kMinDevicePixelRatio ? FinePicture(Index, ratio) : QImage();
  if (fine.isNull()) return Canvas->DrawImage(X, Y, shown);
  // The finer picture goes through the same rendering, so both show the same state.
  Canvas->DrawImage(X, Y, shown, Rendering(fine, ADrawingStyle, AImageType, Enabled));
}

// A null picture makes Draw fall back on the ordinary one.
QImage TCustomImageList::FinePicture(int, double) const { return {}; }

// An index equal to Count appends, a lower one replaces. The size must match exactly, and the
// alpha is taken as given, without the opaque treatment of PicturePixels.
void TCustomImageList::SetPicture(int Index, const QImage& Picture) {
  if (!HasSize() || Picture.size() != QSize(width_, height_) || Index < 0 || Index > Count())
    throw EInvalidOperation(kInsertImageError);
  QImage pixels = Picture.convertToFormat(QImage::Format_ARGB32);
  if (Index == Count()) images_.push_back(std::move(pixels));
  else images_[static_cast<size_t>(Index)] = std::move(pixels);
}

std::vector<uint8_t> TCustomImageList::Bitmap() const {
  if (!HasImages()) return {};
  // Multiplied in 64 bits, as the product can pass the int range that QImage takes. Past this
  // check, i * width_ below cannot overflow either.
  const int64_t stripWidth = int64_t{width_} * Count();
  if (stripWidth > std::numeric_limits<int>::max())
    throw EInvalidGraphicOperation("The image list is too wide to save as one picture");
  QImage strip(static_cast<int>(stripWidth), height_, QImage::Format_ARGB32);
  if (strip.isNull()) throw EInvalidGraphicOperation("The image list is too large to save as one picture");
  // QImage leaves new pixels uninitialised, but the cells cover the strip completely.
  for (int i = 0; i < Count(); ++i)
    raster::Copy(strip, i * width_, 0, images_[static_cast<size_t>(i)], {0, 0, width_, height_},
                 raster::CopyMode::Opaque);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  strip.save(&buffer, "PNG");
  return {bytes.begin(), bytes.end()};
}

// The list is emptied before the data is checked, so it stays empty when decoding fails; empty
// data simply means no pictures.
void TCustomImageList::SetBitmap(const std::vector<uint8_t>& Value) {
  Clear();
  if (Value.empty()) return;
  const QImage strip = DecodePicture(Value, "PNG");
  // HasSize is tested before the remainder is taken, which keeps a zero width out of the division.
  // The width must be an exact multiple: 48 gives three pictures of 16, while 50 is refused here,
  // though AddPictures alone would cut it short.
  if (strip.isNull() || !HasSize() || strip.height() != height_ || strip.width() % width_ != 0)
    throw EInvalidGraphic(Format("Image list data is not a PNG strip of %d x %d pictures",
                                 {std::to_string(width_), std::to_string(height_)}));
  AddPictures(strip.convertToFormat(QImage::Format_ARGB32));
}
