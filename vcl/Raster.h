#pragma once
// Pixel rows of the images that canvases paint on: clipping in 64-bit
// coordinates, fills, copies with a colour key or alpha. The painted formats
// are QImage::Format_RGB32, Format_ARGB32 and Format_BGR888; copies read any
// format. Used by the canvas and the image lists of this library.

#include <QImage>

#include <cstdint>
#include <functional>

#include "vcl/Colors.h"
#include "vcl/VectorPath.h"

namespace raster {

// A half-open rectangle of pixels that lies inside its image.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Empty() const { return left >= right || top >= bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The part of [left, right) x [top, bottom) that lies inside image.
Area Clip(const QImage& image, int64_t left, int64_t top, int64_t right, int64_t bottom);

// The opaque pixel of an RGB colour (0x00BBGGRR, as ColorToRGB gives it).
QRgb OpaquePixel(TColor rgb);
// The RGB colour of a pixel, alpha dropped.
TColor PixelColor(QRgb pixel);

// Whether the rows of an image of this format can be painted here.
bool IsPaintable(QImage::Format format);

// Paints [left, right) of row y, which lie inside a paintable image.
void FillSpan(QImage& image, int y, int left, int right, QRgb color);
// The same for Row, the first byte of a row of a paintable image of Format,
// for a caller that paints many spans of rows it has found once: each
// scanLine call asks whether the image must detach.
void FillSpan(uchar* row, QImage::Format format, int left, int right, QRgb color);
void Fill(QImage& image, const Area& area, QRgb color);

enum class CopyMode {
  Opaque,    // every pixel's colour is copied
  ColorKey,  // pixels whose colour equals the key are skipped
  Alpha,     // pixels are blended over the target by their alpha
};

// Copies the pixels of sourceArea (inside source, any format) into the
// paintable target with their top-left corner at (x, y); the copied rectangle
// must lie inside target. source may be target itself. Every vector path
// gives the same pixels; the fastest is the default.
void Copy(QImage& target, int x, int y, const QImage& source, const Area& sourceArea, CopyMode mode,
          QRgb key = 0, TVectorPath path = FastestVectorPath());

// Hands each row y of area, inside a paintable image, to change as its
// pixels in 32 bits, blue, green, red and a fourth byte that means nothing to
// change, and stores what change leaves there, opaque: the pixels that
// copying area to an opaque 32-bit picture, changing its colours there and
// copying it back would give, without the copies.
using RowChange = std::function<void(int y, QRgb* pixels)>;
void ChangeRows(QImage& image, const Area& area, const RowChange& change);

}  // namespace raster
