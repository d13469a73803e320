// An icon's picture in the image list is every pixel of the icon's pixmap in
// straight alpha, as Qt converts it, whatever format the pixmap holds.

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <functional>
#include <vector>

#include "qtstyle/IconImageList.h"

namespace {

constexpr int kSize = 4;

// A picture of kSize square whose pixel (x, y) is Pixel(x, y), stored in Format.
QImage PictureOf(QImage::Format Format, const std::function<QRgb(int, int)>& Pixel) {
  QImage picture(kSize, kSize, Format);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) picture.setPixel(x, y, Pixel(x, y));
  return picture;
}

// Opaque pixels whose stored alpha bytes are not 255, as raw data handed to Qt may hold.
QImage OpaqueWithStrayAlphaBytes() {
  static std::vector<QRgb> words;
  words.assign(kSize * kSize, 0);
  for (size_t i = 0; i < words.size(); ++i) words[i] = qRgba(int(10 * i), 40, 200, int(i * 16) % 256);
  return QImage(reinterpret_cast<const uchar*>(words.data()), kSize, kSize, QImage::Format_RGB32);
}

struct TCase {
  const char* Name;
  QImage Picture;
};

TEST(IconImageList, ShowsEachPixelOfTheIconAsQtMakesItStraight) {
  const TCase cases[] = {
      {"opaque", PictureOf(QImage::Format_RGB32, [](int x, int y) { return qRgb(60 * x, 60 * y, 90); })},
      {"opaque, stray alpha bytes", OpaqueWithStrayAlphaBytes()},
      {"translucent, premultiplied",
       PictureOf(QImage::Format_ARGB32_Premultiplied, [](int x, int y) { return qRgba(20 * x, 10, 30 * y, 40 * x + 50 * y); })},
      {"translucent, straight", PictureOf(QImage::Format_ARGB32, [](int x, int y) { return qRgba(200, 10 * x, 5, 60 * y); })},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const QIcon icon(QPixmap::fromImage(c.Picture));
    TIconImageList list(nullptr, kSize, QIcon::Normal);
    list.ShowIcon(icon, 1);
    const QImage expected = icon.pixmap(QSize(kSize, kSize)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage& shown = list.Picture(TIconImageList::kShownIndex);
    ASSERT_EQ(shown.size(), expected.size());
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) EXPECT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
  }
}

}  // namespace
