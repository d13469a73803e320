// Text drawn on a canvas stays right however many distinct lines and fonts
// pass through the text caches before anything reads the canvas: each line
// drawn evicts others, and on a device picture the lines wait to be drawn into
// the bitmap until far more of them than any cache keeps have been drawn.

#include <gtest/gtest.h>

#include <QImage>

#include <string>

#include "vcl/Graphics.h"

namespace {

constexpr TColor kBack = RGB(240, 236, 220);
constexpr TColor kInk = RGB(20, 30, 120);
constexpr TColor kBehind = RGB(250, 250, 160);

// Lines enough to pass through every text cache twice over, in more fonts than the font cache keeps.
constexpr int kLines = 600;
constexpr int kColumns = 8;
constexpr int kColumnWidth = 100;
constexpr int kRowPitch = 24;
constexpr int kSizes = 12;
constexpr int kStyles = 4;

enum TWay { wTextOut, wDrawText, wDrawTextRight };

struct TCase {
  const char* Name;
  double Ratio;
  TWay Way;
  bool Opaque;  // the brush fills behind each line
};

TFontStyles StyleOf(int index) {
  constexpr TFontStyles styles[kStyles] = {{}, {fsBold}, {fsItalic}, {fsUnderline}};
  return styles[index];
}

TRect PlaceOf(int index) {
  const int left = index % kColumns * kColumnWidth, top = index / kColumns * kRowPitch;
  return Rect(left, top, left + kColumnWidth, top + kRowPitch);
}

bool HoldsInk(const TCanvas& canvas, int index) {
  const TRect place = PlaceOf(index);
  for (int y = place.Top; y < place.Bottom; ++y)
    for (int x = place.Left; x < place.Right; ++x)
      if (canvas.Pixels(x, y) == kInk) return true;
  return false;
}

// Line Index, in its own place, font and words: each line is one the caches have not seen.
void DrawLine(TCanvas& canvas, const TCase& c, int index) {
  canvas.Font()->SetHeight(-(9 + index % kSizes));
  canvas.Font()->SetStyle(StyleOf(index / kSizes % kStyles));
  canvas.Brush()->SetStyle(c.Opaque ? bsSolid : bsClear);
  canvas.Brush()->SetColor(kBehind);
  const TRect place = PlaceOf(index);
  const std::string caption = "It&em " + std::to_string(index);
  switch (c.Way) {
    case wTextOut:
      canvas.TextOut(place.Left, place.Top, caption);
      break;
    case wDrawText:
    case wDrawTextRight:
      DrawText(canvas.Handle(), caption, place, c.Way == wDrawTextRight ? DT_RIGHT : DT_LEFT);
      break;
  }
}

struct TPaper {
  explicit TPaper(double ratio) {
    bitmap.SetSize(kColumns * kColumnWidth, (kLines / kColumns + 1) * kRowPitch);
    canvas->SetDevicePixelRatio(ratio);
    canvas->Brush()->SetColor(kBack);
    canvas->FillRect(canvas->ClipRect());
    canvas->Font()->SetName("DejaVu Sans");
    canvas->Font()->SetColor(kInk);
  }
  TBitmap bitmap;
  TCanvas* canvas = bitmap.Canvas();
};

// All lines drawn with nothing read in between give the pixels, logical and on
// the device, of the same lines each read as soon as it is drawn.
TEST(TextCaches, LinesBeyondEveryCacheAreDrawnAsWhenEachIsReadAtOnce) {
  const TCase cases[] = {
      {"TextOut at 1", 1, wTextOut, false},          {"TextOut at 2", 2, wTextOut, false},
      {"TextOut at 1.5", 1.5, wTextOut, false},      {"access keys at 2", 2, wDrawText, false},
      {"access keys at 1.5", 1.5, wDrawText, false}, {"opaque, right-aligned at 2", 2, wDrawTextRight, true},
      {"opaque at 1.5", 1.5, wDrawText, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPaper batched(c.Ratio), readEach(c.Ratio);
    for (int i = 0; i < kLines; ++i) {
      DrawLine(*batched.canvas, c, i);
      DrawLine(*readEach.canvas, c, i);
      readEach.canvas->DevicePicture();
    }
    const QImage device = batched.canvas->DevicePicture();
    EXPECT_TRUE(device == readEach.canvas->DevicePicture());
    EXPECT_TRUE(batched.bitmap.Image() == readEach.bitmap.Image());
    EXPECT_TRUE(HoldsInk(*batched.canvas, kLines - 1)) << "the last line is drawn";
  }
}

}  // namespace
