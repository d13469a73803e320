// A line of text is as high, and its baseline as deep, under Qt 5 as under
// Qt 6: the values below are what Qt 6 gives for fonts Debian installs.
#include "vcl/qtcompat/LineMetrics.h"

#include <gtest/gtest.h>

#include <QFont>

#include "vcl/FontFaces.h"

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

}  // namespace
