// Lines drawn one after another into one device picture keep its painter's
// font and colour while they stay the same: each line, whether it repeats the
// font or the colour of the line before, or follows a line drawn through its
// layout (access keys at a fractional ratio, an underlined font), looks as it
// does drawn alone on a canvas of its own.

#include <gtest/gtest.h>

#include <QImage>

#include <iterator>

#include "vcl/Graphics.h"

namespace {

constexpr TColor kBack = RGB(240, 236, 220);
constexpr TColor kInk = RGB(20, 30, 120);
constexpr TColor kRed = RGB(200, 60, 40);

int Edge(int x, double ratio) { return qRound(x * ratio); }

struct TLine {
  const char* Face;
  int Height;
  bool Underlined;
  TColor Ink;
  const char* Text;
};

// Each line has a row of its own, 16 logical pixels high.
TRect RowOf(size_t i) { return Rect(2, 1 + 16 * static_cast<int>(i), 78, 16 * static_cast<int>(i + 1)); }

void Draw(TCanvas& canvas, const TLine& line, const TRect& clip) {
  canvas.Font()->SetName(line.Face);
  canvas.Font()->SetHeight(line.Height);
  canvas.Font()->SetStyle(line.Underlined ? TFontStyles{fsUnderline} : TFontStyles{});
  canvas.Font()->SetColor(line.Ink);
  canvas.Brush()->SetStyle(bsClear);
  DrawText(canvas.Handle(), line.Text, clip, DT_LEFT);
}

struct TCanvasAtRatio {
  TCanvasAtRatio(int height, double ratio) {
    bitmap.SetSize(80, height);
    canvas->SetDevicePixelRatio(ratio, {});
    canvas->Brush()->SetColor(kBack);
    canvas->FillRect(canvas->ClipRect());
  }
  TBitmap bitmap;
  TCanvas* canvas = bitmap.Canvas();
};

TEST(DevicePictureTextStyle, EachLineLooksAsDrawnAloneWhateverTheLineBeforeSetThePainterTo) {
  const TLine lines[] = {
      {"DejaVu Sans", -13, false, kInk, "Open"},
      {"DejaVu Sans", -13, false, kInk, "&Save as"},    // same font and colour, through its layout
      {"DejaVu Sans", -13, false, kInk, "Close"},       // the same again after the layout
      {"DejaVu Sans", -13, false, kRed, "Close"},       // another colour only
      {"DejaVu Serif", -13, false, kRed, "Close"},      // another font only
      {"DejaVu Sans", -13, true, kInk, "Print"},        // underlined, through its layout
      {"DejaVu Sans", -13, false, kInk, "Print"},       // the font before it, not underlined
      {"DejaVu Sans", -13, false, kInk, "E&xit"},       // and its access key
      {"DejaVu Sans", -13, false, kInk, "Exit"},
  };
  for (const double ratio : {2.0, 1.5}) {
    TCanvasAtRatio many(16 * static_cast<int>(std::size(lines)) + 2, ratio);
    // Every line drawn twice: a line drawn again is drawn from its runs where they give its layout's pixels.
    for (int round = 0; round < 2; ++round)
      for (size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(testing::Message() << "ratio " << ratio << " round " << round << " line " << i);
        const TRect row = RowOf(i);
        many.canvas->Brush()->SetStyle(bsSolid);
        many.canvas->Brush()->SetColor(kBack);
        many.canvas->FillRect(row);
        Draw(*many.canvas, lines[i], row);
        TCanvasAtRatio alone(16 * static_cast<int>(std::size(lines)) + 2, ratio);
        Draw(*alone.canvas, lines[i], row);
        const QImage& got = many.canvas->DevicePicture();
        const QImage& want = alone.canvas->DevicePicture();
        bool inked = false;
        for (int y = Edge(row.Top, ratio); y < Edge(row.Bottom, ratio); ++y)
          for (int x = Edge(row.Left, ratio); x < Edge(row.Right, ratio); ++x) {
            ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << x << "," << y;
            inked = inked || want.pixel(x, y) != got.pixel(0, 0);
          }
        EXPECT_TRUE(inked);
      }
  }
}

}  // namespace
