#include "component/ShadowSilhouette.h"

#include <typeinfo>
#include <utility>

#include "component/ShadowPixels.h"
#include "vcl/ImgList.h"

namespace {

// The probes are new bitmaps, 32-bit device pixels stored blue, green, red and
// one unused byte. They are read in that form: the three colour bytes are
// exactly those a 24-bit conversion would keep, so the conversion would only
// cost time.
constexpr int kBytesPerPixel = 4;
constexpr int kBgrBytes = 3;
constexpr uint8_t kMaxByte = 255;

int PartWidth(const TShadowImage& Image) { return Image.Part.Right - Image.Part.Left; }
int PartHeight(const TShadowImage& Image) { return Image.Part.Bottom - Image.Part.Top; }

TOwned<TBitmap> Probe(const TShadowImage& Image, TColor Background) {
  TOwned<TBitmap> probe(new TBitmap());
  probe->SetPixelFormat(pfDevice);
  probe->SetSize(PartWidth(Image), PartHeight(Image));
  TCanvas* canvas = probe->Canvas();
  canvas->Brush()->SetColor(Background);
  canvas->FillRect(canvas->ClipRect());
  if (Image.Graphic)
    canvas->Draw(-Image.Part.Left, -Image.Part.Top, Image.Graphic);
  else
    Image.List->Draw(canvas, -Image.Part.Left, -Image.Part.Top, Image.Index, dsTransparent, Image.List->ImageType(),
                     true);
  return probe;
}

bool IsPixel(const uint8_t* bgr, uint8_t B, uint8_t G, uint8_t R) { return bgr[0] == B && bgr[1] == G && bgr[2] == R; }

// The mask of Part: FillRow(j, cells) writes the cells of row j of Part, one
// per column, counted from Part's top-left corner.
template <class FillRow>
TMaskGrid MaskOfRows(const TShadowImage& Image, FillRow fillRow) {
  TMaskGrid mask(PartWidth(Image), PartHeight(Image));
  for (int j = 0; j < PartHeight(Image); ++j) fillRow(j, mask.Row(j + kShadowRing) + kShadowRing);
  return mask;
}

// Alpha in the cell of every pixel of Part that is image: ImageRow(j) gives
// the test of row j of Part, which IsImage(i) of its column i answers.
template <class ImageRow>
TMaskGrid MaskOf(const TShadowImage& Image, uint8_t Alpha, ImageRow imageRow) {
  return MaskOfRows(Image, [&](int j, uint8_t* cells) {
    const auto isImage = imageRow(j);
    // Every cell is written, without a branch: an image's edge would mispredict one.
    for (int i = 0; i < PartWidth(Image); ++i) cells[i] = static_cast<uint8_t>(-static_cast<int>(isImage(i)) & Alpha);
  });
}

// Alpha in the cell of every 32-bit pixel of Part that differs from Key in
// the bits of Bits; Row(j) gives the first pixel of row j of Part.
template <class Row>
TMaskGrid MaskOfDiffering(const TShadowImage& Image, uint8_t Alpha, QRgb Key, QRgb Bits, Row row) {
  return MaskOfRows(Image,
                    [&](int j, uint8_t* cells) { MarkDiffering(row(j), PartWidth(Image), Key, Bits, Alpha, cells); });
}

// A list picture drawn as an image in dsTransparent is blended over the canvas
// by its alpha a, rounded to nearest. a = 0 leaves the canvas as it was. Any
// other a shows in the red byte of one probe at least: a picture's red byte s
// gives (s a + 255 (255 - a)) / 255 on red and s a / 255 on blue, the first
// rounds to 255 only when s a >= 255 a - 127, the second to 0 only when
// s a < 128, and both together ask for a < 1.
std::optional<TMaskGrid> ListSilhouette(const TShadowImage& Image, uint8_t Alpha) {
  if (Image.List->ImageType() != itImage || Image.Index < 0 || Image.Index >= Image.List->Count())
    return std::nullopt;
  const QImage& picture = Image.List->Picture(Image.Index);
  if (picture.format() != QImage::Format_ARGB32) return std::nullopt;
  const TRect& part = Image.Part;
  constexpr QRgb kAlphaBits = 0xFF000000u;
  return MaskOfDiffering(Image, Alpha, 0, kAlphaBits, [&](int j) {
    return reinterpret_cast<const QRgb*>(picture.constScanLine(part.Top + j)) + part.Left;
  });
}

// A transparent bitmap leaves the pixels of its transparent colour unpainted
// and paints every other pixel in its own colour, the same on both probes,
// which cannot be pure red and pure blue at once. Alpha plays no part.
std::optional<TMaskGrid> BitmapSilhouette(const TBitmap& Bitmap, const TShadowImage& Image, uint8_t Alpha) {
  const TColor key = ColorToRGB(Bitmap.TransparentColor());
  const QRgb keyPixel = qRgb(key & 0xFF, (key >> 8) & 0xFF, (key >> 16) & 0xFF);
  const TRect& part = Image.Part;
  const QImage& image = Bitmap.Image();
  if (image.format() == QImage::Format_BGR888)
    return MaskOf(Image, Alpha, [&](int j) {
      const uint8_t* row = image.constScanLine(part.Top + j) + static_cast<size_t>(part.Left) * kBgrBytes;
      return [row, keyPixel](int i) {
        const uint8_t* bgr = row + static_cast<size_t>(i) * kBgrBytes;
        return qRgb(bgr[2], bgr[1], bgr[0]) != keyPixel;
      };
    });
  // A palette picture is converted as the canvas converts it before drawing it.
  const bool palette = image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8;
  if (!palette && image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    return std::nullopt;
  const QImage pixels =
      palette ? image.copy(part.Left, part.Top, PartWidth(Image), PartHeight(Image))
                    .convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32)
              : image;
  const TPoint origin = palette ? TPoint{0, 0} : TPoint{part.Left, part.Top};
  return MaskOfDiffering(Image, Alpha, keyPixel, RGB_MASK, [&](int j) {
    return reinterpret_cast<const QRgb*>(pixels.constScanLine(origin.Y + j)) + origin.X;
  });
}

}  // namespace

TMaskGrid ProbedSilhouette(const TShadowImage& Image, uint8_t Alpha) {
  TOwned<TBitmap> onRed = Probe(Image, clRed);
  TOwned<TBitmap> onBlue = Probe(Image, clBlue);
  // A pixel that happens to be pure red or pure blue cannot show both backgrounds.
  return MaskOf(Image, Alpha, [&](int j) {
    const uint8_t* red = onRed->ScanLine(j);
    const uint8_t* blue = onBlue->ScanLine(j);
    return [red, blue](int i) {
      const int at = i * kBytesPerPixel;
      return !(IsPixel(red + at, 0, 0, kMaxByte) && IsPixel(blue + at, kMaxByte, 0, 0));
    };
  });
}

std::optional<TMaskGrid> ReadSilhouette(const TShadowImage& Image, uint8_t Alpha) {
  if (!Image.Graphic) return ListSilhouette(Image, Alpha);
  // A class derived from TBitmap may draw itself otherwise.
  if (typeid(*Image.Graphic) != typeid(TBitmap) || !Image.Graphic->Transparent()) return std::nullopt;
  return BitmapSilhouette(static_cast<const TBitmap&>(*Image.Graphic), Image, Alpha);
}

TMaskGrid Silhouette(const TShadowImage& Image, uint8_t Alpha) {
  if (std::optional<TMaskGrid> read = ReadSilhouette(Image, Alpha)) return std::move(*read);
  return ProbedSilhouette(Image, Alpha);
}
