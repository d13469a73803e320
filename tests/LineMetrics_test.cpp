// A line of text is as high, and its baseline as deep, under Qt 5 as under
// Qt 6: the values below are what Qt 6 gives for fonts Debian installs.
#include "vcl/qtcompat/LineMetrics.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QRawFont>

#include "vcl/FontFaces.h"
#include "vcl/Graphics.h"

namespace {

struct TCase {
  const char* Family;
  int PixelSize;
  bool Bold;
  qreal Ascent, Descent;
  int Height;
};

// Scalable faces measured from their tables, and Tahoma, which carries
// bitmaps and keeps the rounded values of its rasterizer.
constexpr TCase kCases[] = {
    {"DejaVu Sans", 11, false, 10.203125, 2.59375, 13},
    {"DejaVu Sans", 16, false, 14.859375, 3.78125, 19},
    {"DejaVu Serif", 13, true, 12.203125, 3.0625, 15},
    {"DejaVu Sans Mono", 12, false, 11.140625, 2.828125, 14},
    {"Tahoma", 11, false, 9, 2, 11},
    {"Tahoma", 13, true, 10, 3, 13},
};

TEST(LineMetrics, AreQt6sForEachFaceSizeAndWeight) {
  RegisterFormFaces();
  for (const TCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Family << " " << c.PixelSize << (c.Bold ? " bold" : ""));
    QFont font(QString::fromLatin1(c.Family));
    font.setPixelSize(c.PixelSize);
    font.setBold(c.Bold);
    const qtcompat::TLineMetrics metrics = qtcompat::LineMetricsOf(font);
    EXPECT_DOUBLE_EQ(metrics.Ascent, c.Ascent);
    EXPECT_DOUBLE_EQ(metrics.Descent, c.Descent);
    EXPECT_EQ(metrics.Height, c.Height);
  }
}

struct TFaceCase {
  int PixelSize;
  TFontStyles Style;
  const char* Face;
  qreal Ascent, Descent;
  int Height;
};

// URW Bookman has only Light and Demi faces, in Type 1 files that carry no
// tables: the face is the one Qt 6 takes for each weight, measured by the
// rasterizer as Qt 6 measures it.
constexpr const char* kLightAndDemiFamily = "URW Bookman";
const TFaceCase kLightAndDemiCases[] = {
    {11, {}, "Light", 12, 4, 16},
    {16, {}, "Light", 17, 5, 22},
    {12, fsItalic, "Light Italic", 13, 4, 17},
    {13, fsBold, "Demi", 15, 4, 19},
    {14, TFontStyles{fsBold, fsItalic}, "Demi Italic", 16, 5, 21},
};

TEST(LineMetrics, AFamilyOfLightAndDemiFacesDrawsWithTheFaceQt6TakesForEachWeight) {
  if (QRawFont::fromFont(QFont(QString::fromLatin1(kLightAndDemiFamily))).familyName() != QLatin1String(kLightAndDemiFamily))
    GTEST_SKIP() << kLightAndDemiFamily << " is not installed (Debian's fonts-urw-base35)";
  for (const TFaceCase& c : kLightAndDemiCases) {
    SCOPED_TRACE(testing::Message() << c.PixelSize << " " << c.Face);
    TFont font;
    font.SetName(kLightAndDemiFamily);
    font.SetHeight(-c.PixelSize);
    font.SetStyle(c.Style);
    const QFont qtFont = font.QtFont();
    EXPECT_EQ(QRawFont::fromFont(qtFont).styleName().toStdString(), c.Face);
    const qtcompat::TLineMetrics metrics = qtcompat::LineMetricsOf(qtFont);
    EXPECT_DOUBLE_EQ(metrics.Ascent, c.Ascent);
    EXPECT_DOUBLE_EQ(metrics.Descent, c.Descent);
    EXPECT_EQ(metrics.Height, c.Height);
  }
}

}  // namespace
