// The silhouette under an image's shadow, read from the picture's own pixels,
// against the same silhouette found by drawing the picture on red and on blue,
// byte for byte.

#include "component/ShadowSilhouette.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vcl/ImgList.h"

namespace {

constexpr uint8_t kAlpha = 150;
constexpr QRgb kMagenta = qRgb(254, 0, 254);

// A picture of Width x Height whose pixel (x, y) is Pixel(x, y).
QImage Picture(int Width, int Height, const std::function<QRgb(int, int)>& Pixel) {
  QImage picture(Width, Height, QImage::Format_ARGB32);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) picture.setPixel(x, y, Pixel(x, y));
  return picture;
}

// A disc with a soft edge: opaque inside, fading out over three pixels.
QRgb SoftDisc(int x, int y) {
  const int distance = (x - 8) * (x - 8) + (y - 8) * (y - 8);
  const int alpha = distance < 25 ? 255 : distance < 64 ? 255 - (distance - 25) * 6 : 0;
  return qRgba(30 + x * 9, 90, 200 - y * 5, alpha);
}

// Every alpha value (down the rows) with every red and blue value (across the
// columns): the pixels that come closest to showing a probe's background.
QRgb EveryAlpha(int x, int y) { return qRgba(x, (x * 7) & 0xFF, 255 - x, y); }

// Pure red and pure blue pixels, opaque and faint, between transparent ones.
QRgb RedAndBlue(int x, int y) {
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgba(255, 0, 0, 1), qRgba(0, 0, 255, 1), 0};
  return colours[(x + y) % 5];
}

// A picture whose pixels of Key are its background: the key on every third pixel.
QRgb Keyed(int x, int y, QRgb Key) {
  if ((x + 2 * y) % 3 == 0) return Key;
  const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(40, 40, 40), qRgba(10, 200, 30, 0)};
  return colours[(x * y) % 4];
}

class SilhouetteTest : public testing::Test {
 protected:
  // The probes' silhouette and the one read from the picture, for the whole
  // picture and for a part of it; Read says whether the picture tells it.
  void ExpectSameSilhouettes(const TShadowImage& Whole, bool Read) {
    TShadowImage part = Whole;
    part.Part = {Whole.Part.Left + 1, Whole.Part.Top + 2, Whole.Part.Right - 1, Whole.Part.Bottom};
    for (const TShadowImage& image : {Whole, part}) {
      const std::optional<TMaskGrid> read = ReadSilhouette(image, kAlpha);
      ASSERT_EQ(read.has_value(), Read);
      EXPECT_TRUE(Silhouette(image, kAlpha) == ProbedSilhouette(image, kAlpha));
    }
  }

  TImageList& ListOf(const QImage& Picture) {
    list.SetWidth(Picture.width());
    list.SetHeight(Picture.height());
    TBitmap strip;
    strip.SetImage(Picture);
    list.Add(&strip, nullptr);
    return list;
  }

  TImageList list{nullptr};
};

TEST_F(SilhouetteTest, ListPicturesAreReadFromTheirAlpha) {
  struct TCase {
    const char* name;
    QImage picture;
  };
  const TCase cases[] = {
      {"opaque", Picture(5, 4, [](int x, int y) { return qRgb(x * 50, y * 60, 90); })},
      {"soft-edged alpha", Picture(17, 17, SoftDisc)},
      {"every alpha value", Picture(256, 256, EveryAlpha)},
      {"pure red and pure blue", Picture(7, 6, RedAndBlue)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TImageList& images = ListOf(c.picture);
    // The list's own style and background play no part: the probes draw in dsTransparent.
    images.SetDrawingStyle(dsSelected);
    images.SetBkColor(clWhite);
    ExpectSameSilhouettes({nullptr, &images, images.Count() - 1, Rect(0, 0, images.Width(), images.Height())}, true);
  }
}

TEST_F(SilhouetteTest, MaskListsAreProbed) {
  TImageList& images = ListOf(Picture(6, 5, SoftDisc));
  images.SetImageType(itMask);
  ExpectSameSilhouettes({nullptr, &images, 0, Rect(0, 0, 6, 5)}, false);
}

TEST_F(SilhouetteTest, TransparentBitmapsAreReadFromTheirColours) {
  SetSystemColors(ClassicSystemColors());
  const TColor face = ColorToRGB(clBtnFace);
  struct TCase {
    const char* name;
    TPixelFormat format;
    QRgb key;
    TColor fixedKey;  // clNone: the lower-left pixel's colour is the key
    bool read;
  };
  const TCase cases[] = {
      {"device pixels", pfDevice, kMagenta, clNone, true},
      {"24-bit", pf24bit, kMagenta, clNone, true},
      {"32-bit, alpha ignored", pf32bit, kMagenta, clNone, true},
      {"8-bit with a key colour", pf8bit, kMagenta, clNone, true},
      {"8-bit, pure red key", pf8bit, qRgb(255, 0, 0), clNone, true},
      {"1-bit", pf1bit, qRgb(255, 255, 255), clNone, true},
      {"a system colour as key", pfDevice, qRgb(face & 0xFF, (face >> 8) & 0xFF, face >> 16), clBtnFace, true},
      {"a key the picture lacks", pf24bit, kMagenta, clAqua, true},
      {"16-bit", pf16bit, kMagenta, clNone, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TBitmap bitmap;
    bitmap.SetImage(Picture(9, 7, [&c](int x, int y) {
      return c.format == pf1bit ? ((x + y) % 2 ? qRgb(0, 0, 0) : c.key) : Keyed(x, y, c.key);
    }));
    bitmap.SetPixelFormat(c.format);
    if (c.fixedKey != clNone) bitmap.SetTransparentColor(c.fixedKey);
    bitmap.SetTransparent(true);
    ExpectSameSilhouettes({&bitmap, nullptr, 0, Rect(0, 0, bitmap.Width(), bitmap.Height())}, c.read);
  }
}

TEST_F(SilhouetteTest, OpaqueBitmapsAreProbed) {
  TBitmap bitmap;
  bitmap.SetImage(Picture(4, 4, SoftDisc));
  ExpectSameSilhouettes({&bitmap, nullptr, 0, Rect(0, 0, 4, 4)}, false);
}

}  // namespace
