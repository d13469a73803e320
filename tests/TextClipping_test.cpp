// A line of text drawn into a rectangle shows exactly the pixels of the same
// line drawn unclipped at the same place, cut off at the rectangle's edges:
// nothing of it reaches outside, and nothing inside is lost or changed,
// whether the rectangle leaves room around the line's ink, meets it exactly
// or cuts through its glyphs.

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <string>

#include "vcl/Graphics.h"
#include "vcl/Menus.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 40;
constexpr int kLeft = 20;
constexpr int kTop = 8;

struct TLine {
  const char* Caption;
  const char* Face;
  int Height;
  TFontStyles Style;
};

// How far the rectangle's left, right and bottom edges lie from the line's
// box (its width and line height): out, on, or in. A line starts at its
// rectangle's top.
struct TCut {
  const char* Name;
  int Left, Right, Bottom;
};

void SetUpCanvas(TBitmap& bitmap, const TLine& line) {
  bitmap.SetSize(kWidth, kHeight);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(canvas.ClipRect());
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetName(line.Face);
  canvas.Font()->SetHeight(line.Height);
  canvas.Font()->SetStyle(line.Style);
  canvas.Font()->SetColor(clBlack);
}

// The pixels of Line drawn Times into Rect, its top-left corner at (kLeft, kTop) whatever Rect's edges.
QImage Drawn(const TLine& line, const TRect& rect, unsigned format, int times) {
  TBitmap bitmap;
  SetUpCanvas(bitmap, line);
  for (int i = 0; i < times; ++i) DrawText(bitmap.Canvas()->Handle(), line.Caption, rect, format);
  return bitmap.Image().copy();
}

TEST(TextClippingTest, ALineInARectangleShowsItsUnclippedPixelsCutAtTheEdges) {
  const TLine lines[] = {
      {"Item 0 of the menu", "Tahoma", -11, {}},
      {"Ctrl+O", "DejaVu Sans", -13, {}},
      {"Wide italic fjord", "DejaVu Serif", -21, {fsItalic}},
      {"Bold &Save As", "DejaVu Sans", -16, {fsBold}},
      {"Und&erlined gyp", "DejaVu Sans", -13, {fsUnderline}},
  };
  const TCut cuts[] = {
      {"roomy", -6, 6, 6},
      {"on the line's box", 0, 0, 0},
      {"one pixel in", 1, -1, -1},
      {"through the glyphs", 3, -4, -3},
  };
  // Drawn once, then again from the runs found to give the same pixels.
  for (const int times : {1, 3})
    for (const TLine& line : lines)
      for (const TCut& cut : cuts) {
        TBitmap measure;
        SetUpCanvas(measure, line);
        const TSize box = measure.Canvas()->TextExtent(StripHotkey(line.Caption));
        const TRect rect = Rect(kLeft + cut.Left, kTop, kLeft + box.cx + cut.Right, kTop + box.cy + cut.Bottom);
        // Drawn left-aligned from kLeft, and right-aligned to where the line ends, it starts at kLeft alike.
        const TRect unclipped = Rect(kLeft, kTop, kWidth, kHeight);
        const TRect unclippedToRight = Rect(0, kTop, kLeft + box.cx, kHeight);
        struct TAlignment {
          unsigned Format;
          TRect Clipped, Unclipped;
        };
        const TRect clippedToRight = Rect(rect.Left, rect.Top, kLeft + box.cx, rect.Bottom);
        for (const TAlignment& alignment :
             {TAlignment{DT_LEFT, Rect(kLeft, rect.Top, rect.Right, rect.Bottom), unclipped},
              TAlignment{DT_RIGHT, clippedToRight, unclippedToRight}}) {
          const QImage clipped = Drawn(line, alignment.Clipped, alignment.Format, times);
          const QImage whole = Drawn(line, alignment.Unclipped, alignment.Format, times);
          const TRect& inside = alignment.Clipped;
          int wrong = 0;
          for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
              const bool in = x >= inside.Left && x < inside.Right && y >= inside.Top && y < inside.Bottom;
              const QRgb expected = in ? whole.pixel(x, y) : qRgb(255, 255, 255);
              wrong += clipped.pixel(x, y) != expected;
            }
          EXPECT_EQ(wrong, 0) << line.Caption << ", " << cut.Name << (alignment.Format == DT_RIGHT ? ", right" : ", left")
                              << ", drawn " << times << " times";
        }
      }
}

// A line drawn left-aligned from left of the canvas shows the part of it that
// reaches in, over its background where the brush is solid, and nothing when
// none of it does, however far out it starts.
TEST(TextClippingTest, ALineStartingLeftOfTheCanvasShowsThePartThatReachesIn) {
  const TLine line{"Bold &Save As", "DejaVu Sans", -16, {fsBold}};
  TBitmap measure;
  SetUpCanvas(measure, line);
  const int width = measure.Canvas()->TextExtent(StripHotkey(line.Caption)).cx;
  constexpr int kRoom = 400;  // how far right of the canvas the same line is drawn whole
  const auto drawn = [&](int canvasWidth, int left, bool solid) {
    TBitmap bitmap;
    SetUpCanvas(bitmap, line);
    bitmap.SetSize(canvasWidth, kHeight);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(clWhite);
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(canvas.ClipRect());
    canvas.Brush()->SetColor(clYellow);
    canvas.Brush()->SetStyle(solid ? bsSolid : bsClear);
    DrawText(canvas.Handle(), line.Caption, Rect(left, kTop, canvasWidth, kHeight), DT_LEFT);
    return bitmap.Image().copy();
  };
  for (const bool solid : {false, true})
    for (const int outside : {3, width / 2, width - 1, width, width + 40, INT_MAX / 2}) {
      const QImage shown = drawn(kWidth, -outside, solid);
      const QImage whole = outside < kRoom ? drawn(kRoom + kWidth, kRoom - outside, solid).copy(kRoom, 0, kWidth, kHeight)
                                           : drawn(kWidth, kWidth, solid);
      EXPECT_EQ(shown, whole) << outside << " pixels out" << (solid ? ", solid brush" : "");
      // The line's top row holds no ink: it is its background, as wide as the line, where the brush is solid.
      int wrong = 0;
      for (int x = 0; x < kWidth; ++x)
        wrong += shown.pixel(x, kTop) != (solid && x < width - outside ? qRgb(255, 255, 0) : qRgb(255, 255, 255));
      EXPECT_EQ(wrong, 0) << outside << " pixels out" << (solid ? ", solid brush" : "");
    }
}

}  // namespace
