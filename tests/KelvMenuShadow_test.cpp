// The image drop shadow, checked pixel for pixel.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"

namespace {

// Draws shadows with DrawImageShadow onto a small bitmap and compares the resulting pixels with
// fixed numbers or with a reference worked out from a text picture. The fixture paints the canvas
// white and sets a black shadow, a shape becomes a bitmap, the menu draws its shadow, and
// ExpectShadowOf then walks the whole canvas against ExpectedByte. Shadow colour, offsets and
// opacity live on the fixture's menu, so they must be set before a draw and stay in force for
// later draws in the same test.
constexpr int kCanvasSize = 40;
constexpr TColor kMagenta = RGB(254, 0, 254);

// A picture given as rows of text: '#' is opaque dark grey, '.' transparent.
struct TShape {
  // Needs at least one row, and rows of equal length: Width measures the first row, and Opaque
  // indexes the others by that width.
  std::vector<std::string> Rows;
  int Width() const { return static_cast<int>(Rows.at(0).size()); }
  int Height() const { return static_cast<int>(Rows.size()); }
  // Coordinates off the picture count as transparent, so a neighbour count at a border needs no
  // special case.
  bool Opaque(int i, int j) const {
    return i >= 0 && j >= 0 && i < Width() && j < Height() && Rows[j][i] == '#';
  }
};

constexpr TColor kInk = RGB(40, 40, 40);

class ShadowTest : public testing::Test {
 protected:
  void SetUp() override {
    menu->SetShadowColor(clBlack);
    Fill(RGB(255, 255, 255));
  }

  void Fill(TColor color) {
    canvas.SetSize(kCanvasSize, kCanvasSize);
    canvas.Canvas()->Brush()->SetColor(color);
    canvas.Canvas()->FillRect(canvas.Canvas()->ClipRect());
  }

  // A bitmap of the shape on magenta, the colour of its lower-left pixel when that pixel is transparent.
  static TOwned<TBitmap> ShapeBitmap(const TShape& shape) {
    TOwned<TBitmap> bitmap(new TBitmap());
    bitmap->SetSize(shape.Width(), shape.Height());
    for (int j = 0; j < shape.Height(); ++j)
      for (int i = 0; i < shape.Width(); ++i)
        bitmap->Canvas()->SetPixels(i, j, shape.Opaque(i, j) ? kInk : kMagenta);
    // Set explicitly because some shapes, such as the L, have ink in their lower-left pixel.
    bitmap->SetTransparentColor(kMagenta);
    return bitmap;
  }

  // The canvas byte a shadow leaves, computed straight from the picture: the
  // number of opaque pixels round the pixel's place in the shifted image,
  // scaled, then blended toward the shadow in floating point and truncated.
  int ExpectedByte(const TShape& shape, int X, int Y, int px, int py, int canvasByte, int shadowByte) const {
    // Widened to 64 bits because the offsets may be INT_MIN or INT_MAX, and subtracting those as
    // int would overflow.
    const int64_t i64 = int64_t{px} - X - menu->ShadowPosX();
    const int64_t j64 = int64_t{py} - Y - menu->ShadowPosY();
    // Runs before the narrowing to int, so the casts below cannot lose bits. The one-pixel frame
    // passes this test but keeps a count of 0, hence opacity 0.
    if (i64 < -1 || j64 < -1 || i64 > shape.Width() || j64 > shape.Height()) return canvasByte;
    const int i = static_cast<int>(i64);
    const int j = static_cast<int>(j64);
    int k = 0;
    // A place outside the picture gets no shade even beside opaque pixels, while a transparent
    // place inside it does: pixel (1,1) of the hollow square has 5 opaque neighbours, giving 5 *
    // 150 / 9 = 83.
    if (i >= 0 && j >= 0 && i < shape.Width() && j < shape.Height())
      for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) k += shape.Opaque(i + di, j + dj) ? 1 : 0;
    const int opacity = k * menu->ShadowAlpha() / 9;
    // Truncation goes toward zero, not down: byte 128 at opacity 33 toward 0 changes by -16.56,
    // taken as -16, which leaves 112 where rounding down would leave 111.
    return canvasByte + static_cast<int>(std::trunc((shadowByte - canvasByte) * (opacity / 255.0)));
  }

  // Works for black shadows on a uniform grey canvas, since the shadow byte passed is 0 and one
  // value stands for all three channels. A mismatch ends this helper at that pixel, but the
  // calling test carries on.
  void ExpectShadowOf(const TShape& shape, int X, int Y, int canvasByte) {
    for (int py = 0; py < kCanvasSize; ++py)
      for (int px = 0; px < kCanvasSize; ++px) {
        const int expected = ExpectedByte(shape, X, Y, px, py, canvasByte, 0);
        ASSERT_EQ(canvas.Canvas()->Pixels(px, py), RGB(expected, expected, expected))
            << "pixel " << px << "," << py;
      }
  }

  // Tests that set no opacity or offsets rely on the menu's initial values; the expected numbers
  // need opacity 150 and offsets of 1, 1.
  TOwned<TKelvMenu> menu{new TKelvMenu(nullptr)};
  TBitmap canvas;
};

TEST_F(ShadowTest, OpaqueSquareShowsInteriorEdgeAndCornerOpacities) {
  const TShape square{{"####", "####", "####", "####"}};
  auto bitmap = ShapeBitmap(square);
  // With offsets of 1 the 4x4 image lands on pixels 11 to 14, so 10 and 15 are its frame. A corner
  // counts 4 opaque pixels, an edge 6 and the interior 9.
  menu->DrawImageShadow(canvas.Canvas(), 10, 10, bitmap.get(), nullptr, 0);
  // White under black: opacity 150 gives 105, 100 gives 155, 66 gives 189.
  EXPECT_EQ(canvas.Canvas()->Pixels(11, 11), RGB(189, 189, 189)) << "corner";
  EXPECT_EQ(canvas.Canvas()->Pixels(12, 11), RGB(155, 155, 155)) << "edge";
  EXPECT_EQ(canvas.Canvas()->Pixels(12, 12), RGB(105, 105, 105)) << "interior";
  EXPECT_EQ(canvas.Canvas()->Pixels(10, 10), clWhite) << "the one-pixel frame comes back unchanged";
  EXPECT_EQ(canvas.Canvas()->Pixels(15, 15), clWhite) << "the one-pixel frame comes back unchanged";
  EXPECT_TRUE(bitmap->Transparent());
}

TEST_F(ShadowTest, NonRectangularPicturesMatchAReferenceEverywhere) {
  const TShape shapes[] = {
      {{"#....", "#....", "#....", "#....", "#####"}},   // an L
      {{"#####", "#...#", "#...#", "#...#", "#####"}},   // a hollow square
      {{"..#..", ".###.", "#####", ".###.", "..#.."}},   // a diamond
  };
  struct TOffsets {
    int X, Y;
  };
  for (const TShape& shape : shapes)
    for (TOffsets offsets : {TOffsets{1, 1}, TOffsets{0, 0}, TOffsets{-3, 2}, TOffsets{4, -5}}) {
      SCOPED_TRACE(shape.Rows[1] + " offsets " + std::to_string(offsets.X) + "," + std::to_string(offsets.Y));
      // Repaints the canvas white, as shadows from earlier rounds would otherwise add up.
      SetUp();
      menu->SetShadowPosX(offsets.X);
      menu->SetShadowPosY(offsets.Y);
      auto bitmap = ShapeBitmap(shape);
      menu->DrawImageShadow(canvas.Canvas(), 15, 16, bitmap.get(), nullptr, 0);
      ExpectShadowOf(shape, 15, 16, 255);
    }
}

TEST_F(ShadowTest, BlendTruncatesTowardZero) {
  struct TCase {
    const char* name;
    TShape shape;
    int canvasByte;
    int expected;
  };
  const TCase cases[] = {
      {"one opaque pixel gives opacity 16: -3200 div 255 is -12", {{"#"}}, 200, 188},
      {"two opaque pixels give opacity 33", {{"##"}}, 128, 112},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(RGB(c.canvasByte, c.canvasByte, c.canvasByte));
    auto bitmap = ShapeBitmap(c.shape);
    // Drawn at 5 with an offset of 1, so picture pixel (0,0) lands on canvas pixel (6,6).
    menu->DrawImageShadow(canvas.Canvas(), 5, 5, bitmap.get(), nullptr, 0);
    EXPECT_EQ(canvas.Canvas()->Pixels(6, 6), RGB(c.expected, c.expected, c.expected));
  }
}

// Every opacity over every canvas byte, toward dark, light and mixed shadows:
// the interior of an opaque strip takes ShadowAlpha itself as its opacity, and
// canvas column x holds the bytes x, 255 - x and x ^ 0x5A.
TEST_F(ShadowTest, EveryOpacityBlendsEveryByteAsTheIntegerFormulaSays) {
  constexpr int kBytes = 256;
  TBitmap wide;
  wide.SetSize(kBytes, 3);
  const auto canvasPixel = [](int x) { return RGB(x, 255 - x, x ^ 0x5A); };
  TBitmap strip;
  // Two columns wider than the canvas, so the strip pixels over columns 0 to 255 are columns 1 to
  // 256, each with all nine neighbours opaque.
  strip.SetSize(kBytes + 2, 3);
  strip.Canvas()->Brush()->SetColor(kInk);
  strip.Canvas()->FillRect(strip.Canvas()->ClipRect());
  strip.SetTransparentColor(kMagenta);
  for (TColor shadow : {clBlack, clWhite, RGB(128, 7, 250)}) {
    menu->SetShadowColor(shadow);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int alpha = 0; alpha <= 255; ++alpha) {
      // Restores the row before each draw, which blends into whatever the canvas already holds.
      for (int x = 0; x < kBytes; ++x) wide.Canvas()->SetPixels(x, 1, canvasPixel(x));
      menu->SetShadowAlpha(static_cast<uint8_t>(alpha));
      // Strip pixel (i, 1) falls on canvas pixel (i - 1, 1).
      menu->DrawImageShadow(wide.Canvas(), -2, -1, &strip, nullptr, 0);
      for (int x = 0; x < kBytes; ++x) {
        const TColor before = canvasPixel(x);
        const TColor after = wide.Canvas()->Pixels(x, 1);
        for (int shift : {0, 8, 16}) {
          const int p = (before >> shift) & 0xFF, s = (shadow >> shift) & 0xFF;
          // Multiplies before dividing, and int division truncates toward zero: 200 toward 128 at
          // opacity 100 is -7200 / 255 = -28, giving 172.
          ASSERT_EQ((after >> shift) & 0xFF, p + (s - p) * alpha / 255)
              << "byte " << p << " toward " << s << " at opacity " << alpha;
        }
      }
    }
  }
}

TEST_F(ShadowTest, AlphaZeroChangesNothingAndAlpha255ReachesTheShadowColour) {
  const TShape square{{"###", "###", "###"}};
  auto bitmap = ShapeBitmap(square);
  menu->SetShadowAlpha(0);
  menu->DrawImageShadow(canvas.Canvas(), 10, 10, bitmap.get(), nullptr, 0);
  ExpectShadowOf(square, 10, 10, 255);

  // The canvas is still plain white here, because the draw at opacity 0 left it unchanged.
  menu->SetShadowAlpha(255);
  menu->SetShadowColor(RGB(255, 30, 200));
  menu->DrawImageShadow(canvas.Canvas(), 10, 10, bitmap.get(), nullptr, 0);
  EXPECT_EQ(canvas.Canvas()->Pixels(12, 12), RGB(255, 30, 200)) << "the red byte equals the colour and stays";
}

TEST_F(ShadowTest, ImageListEntryIsProbedInItsNormalLook) {
  // Left half opaque, right half transparent, in a list whose own style would paint a background.
  QImage picture(4, 4, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) picture.setPixel(x, y, qRgba(40, 40, 40, 255));
  TBitmap strip;
  strip.SetImage(picture);
  TImageList list(nullptr);
  list.SetWidth(4);
  list.SetHeight(4);
  list.Add(&strip, nullptr);
  list.SetBkColor(clWhite);
  list.SetDrawingStyle(dsSelected);

  menu->DrawImageShadow(canvas.Canvas(), 10, 10, nullptr, &list, 0);
  // Transparent column 2 still takes a soft edge, 3 * 150 / 9 = 50 in the middle rows. A painted
  // background would make it opaque and raise that to 150.
  ExpectShadowOf({{"##..", "##..", "##..", "##.."}}, 10, 10, 255);
}

TEST_F(ShadowTest, NothingToShadeLeavesTheCanvasAlone) {
  TBitmap empty;
  TImageList negative(nullptr);
  negative.SetWidth(-16);
  TImageList list(nullptr);
  const TShape dot{{"#"}};
  auto bitmap = ShapeBitmap(dot);

  struct TCase {
    const char* name;
    TGraphic* graphic;
    TCustomImageList* list;
    int index, shadowX, shadowY;
  };
  const TCase cases[] = {
      {"empty graphic", &empty, nullptr, 0, 1, 1},
      {"list of negative width", nullptr, &negative, 0, 1, 1},
      {"index beyond an empty list", nullptr, &list, 3, 1, 1},
      {"largest offsets", bitmap.get(), nullptr, 0, INT_MAX, INT_MAX},
      {"smallest offsets", bitmap.get(), nullptr, 0, INT_MIN, INT_MIN},
      {"far left", bitmap.get(), nullptr, 0, -1000, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    menu->SetShadowPosX(c.shadowX);
    menu->SetShadowPosY(c.shadowY);
    menu->DrawImageShadow(canvas.Canvas(), 10, 10, c.graphic, c.list, c.index);
    // A single transparent pixel has a count of 0, so the reference is an untouched white canvas.
    // Nothing is repainted between cases, so a stray mark would show in later ones too.
    ExpectShadowOf({{"."}}, 10, 10, 255);
  }
}

TEST_F(ShadowTest, ShadowPartlyOutsideTheCanvasIsClipped) {
  const TShape square{{"###", "###", "###"}};
  auto bitmap = ShapeBitmap(square);
  // The shifted square covers columns -1 to 1 and rows 39 to 41, leaving pixels (0,39) and (1,39)
  // on the canvas. Their opacities, 100 and 66, still count neighbours that fall outside it.
  menu->DrawImageShadow(canvas.Canvas(), -2, kCanvasSize - 2, bitmap.get(), nullptr, 0);
  ExpectShadowOf(square, -2, kCanvasSize - 2, 255);
}

}  // namespace
