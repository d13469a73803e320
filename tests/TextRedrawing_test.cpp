// A line of text is drawn the same way every time: the first drawing of a
// caption (through its layout) and every later one (from its glyph runs where
// they were found to give the same pixels) leave the same pixels, on a canvas
// and on the device picture of a dense screen, and a caption with access keys
// is placed by the width of its characters without the marks.

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "vcl/Graphics.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 24;

struct TDrawing {
  const char* Caption;
  unsigned Format;
  const char* Face;
  int Height;
  TFontStyles Style;
};

// The pixels of Caption drawn once more on a fresh bitmap at Ratio: the
// canvas's own at ratio 1, its device picture above.
QImage DrawnAgain(const TDrawing& drawing, double ratio) {
  TBitmap bitmap;
  bitmap.SetSize(kWidth, kHeight);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.SetDevicePixelRatio(ratio);
  canvas.Brush()->SetColor(clWhite);
  canvas.FillRect(canvas.ClipRect());
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetName(drawing.Face);
  canvas.Font()->SetHeight(drawing.Height);
  canvas.Font()->SetStyle(drawing.Style);
  canvas.Font()->SetColor(clBlack);
  DrawText(canvas.Handle(), drawing.Caption, Rect(2, 3, kWidth - 2, kHeight), drawing.Format);
  return ratio == 1 ? bitmap.Image().copy() : canvas.DevicePicture().copy();
}

// Each caption is new to the program when the case starts (its serial tells
// it from the captions of other cases), so that its first drawing is its
// first ever.
std::string Fresh(const char* caption, int serial) { return std::string(caption) + " " + std::to_string(serial); }

TEST(TextRedrawingTest, EveryDrawingOfALineLeavesThePixelsOfTheFirst) {
  const TDrawing drawings[] = {
      {"&Open...", DT_LEFT, "DejaVu Sans", -13, {}},
      {"E&xit", DT_RIGHT, "Tahoma", -11, {}},
      {"a&b&c", DT_LEFT, "DejaVu Serif", -21, {fsItalic}},
      {"&\u05D0\u05D1 x", DT_RTLREADING, "DejaVu Sans", -13, {}},
      {"&\U0001D400y", DT_LEFT, "DejaVu Sans", -16, {fsBold}},
      {"Und&erlined", DT_LEFT, "DejaVu Sans", -13, {fsUnderline}},
      {"Plain text", DT_LEFT, "Tahoma", -11, {}},
  };
  constexpr int kDrawings = 4;  // the first, the one checked against the runs, and two after
  int serial = 0;
  for (const double ratio : {1.0, 2.0, 1.5})
    for (const TDrawing& drawing : drawings) {
      const std::string caption = Fresh(drawing.Caption, ++serial);
      TDrawing fresh = drawing;
      fresh.Caption = caption.c_str();
      const QImage first = DrawnAgain(fresh, ratio);
      for (int again = 1; again < kDrawings; ++again)
        EXPECT_EQ(DrawnAgain(fresh, ratio), first) << caption << " at " << ratio << ", drawing " << again + 1;
    }
}

// Drawn right-aligned, a caption with access keys ends where the same
// characters without the marks end, whether or not their width was measured
// before (as measuring a menu item measures it).
TEST(TextRedrawingTest, ACaptionWithAccessKeysIsAsWideAsItsCharacters) {
  const auto lastInkColumn = [](const QImage& image) {
    for (int x = image.width() - 1; x >= 0; --x)
      for (int y = 0; y < image.height(); ++y)
        if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
    return -1;
  };
  struct TCase {
    const char* Marked;
    const char* Plain;
    bool PlainMeasuredFirst;
  };
  const TCase cases[] = {{"Sa&ve as", "Save as", true},   {"&Print setup", "Print setup", false},
                         {"Wa&tch", "Watch", true},       {"&אב x", "אב x", true}};
  int serial = 0;
  for (const TCase& c : cases) {
    ++serial;
    const std::string marked = Fresh(c.Marked, serial), plain = Fresh(c.Plain, serial);
    if (c.PlainMeasuredFirst) {
      TBitmap scratch;
      scratch.Canvas()->Font()->SetName("DejaVu Sans");
      scratch.Canvas()->Font()->SetHeight(-13);
      EXPECT_GT(scratch.Canvas()->TextWidth(plain), 0);
    }
    const int markedEnd = lastInkColumn(DrawnAgain({marked.c_str(), DT_RIGHT, "DejaVu Sans", -13, {}}, 1));
    const int plainEnd = lastInkColumn(DrawnAgain({plain.c_str(), DT_RIGHT, "DejaVu Sans", -13, {}}, 1));
    ASSERT_GE(plainEnd, 0) << c.Plain;
    EXPECT_EQ(markedEnd, plainEnd) << c.Marked;
  }
}

}  // namespace
