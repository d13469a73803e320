// One canvas painted again and again as it moves down a menu, from item to
// item: its device picture, shown anew over what it showed for the item
// before, shows exactly what a picture of its own shows for the item, however
// far the text before reached beyond its line (overhanging italics, stacked
// accents, underlines, access keys) and whatever the item leaves unpainted.

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <iterator>
#include <string>

#include "vcl/Graphics.h"

namespace {

constexpr TColor kBack = RGB(240, 236, 220);
constexpr TColor kInk = RGB(20, 30, 120);
constexpr TColor kFill = RGB(200, 60, 40);
constexpr int kWidth = 90, kHeight = 24;

struct TItem {
  const char* Name;
  std::function<void(TCanvas&)> Paint;
};

void Background(TCanvas& canvas, TColor color = kBack) {
  canvas.Brush()->SetStyle(bsSolid);
  canvas.Brush()->SetColor(color);
  canvas.FillRect(canvas.ClipRect());
}

// Text in Face and Style, its top-left corner at 20, 4, clipped to the item.
std::function<void(TCanvas&)> Text(const char* Face, int Height, TFontStyles Style, std::string Caption) {
  return [=](TCanvas& canvas) {
    Background(canvas);
    canvas.Font()->SetName(Face);
    canvas.Font()->SetHeight(Height);
    canvas.Font()->SetStyle(Style);
    canvas.Font()->SetColor(kInk);
    canvas.Brush()->SetStyle(bsClear);
    DrawText(canvas.Handle(), Caption, Rect(20, 4, kWidth, kHeight), DT_LEFT);
  };
}

const TItem kItems[] = {
    {"a caption", Text("DejaVu Sans", -13, {}, "Open file")},
    {"nothing but the background", [](TCanvas& canvas) { Background(canvas); }},
    {"overhanging italics", Text("DejaVu Serif", -17, TFontStyles{fsItalic}, "ffff jjj")},
    {"nothing but the background again", [](TCanvas& canvas) { Background(canvas); }},
    {"stacked accents", Text("DejaVu Sans", -13, {}, "A\u0302\u0302\u0302\u0302 g\u0327\u0327\u0327")},
    {"another background", [](TCanvas& canvas) { Background(canvas, kFill); }},
    {"an underlined font", Text("DejaVu Sans", -13, TFontStyles{fsUnderline}, "Save as")},
    {"a shape under text with an access key",
     [](TCanvas& canvas) {
       Text("DejaVu Sans", -13, {}, "&Print")(canvas);
       canvas.Brush()->SetStyle(bsSolid);
       canvas.Brush()->SetColor(kFill);
       canvas.FillRect(Rect(2, 2, 16, 20));
     }},
    {"the shape alone", [](TCanvas& canvas) {
       Background(canvas);
       canvas.Brush()->SetColor(kFill);
       canvas.FillRect(Rect(2, 2, 16, 20));
     }},
    {"a caption cut by the item's edge", Text("DejaVu Sans", -13, {}, "A caption far wider than the item")},
    {"the first caption again", Text("DejaVu Sans", -13, {}, "Open file")},
};

TEST(DevicePictureShownAgain, EachItemLooksAsOnAPictureOfItsOwn) {
  for (const double ratio : {2.0, 1.5})
    for (const int step : {kHeight, kHeight + 1}) {  // at 1.5, an odd step moves the blocks' edges
      TBitmap menu;
      menu.SetSize(kWidth, kHeight);
      // Twice through: the second time each item follows another than before.
      for (int round = 0; round < 2; ++round)
        for (size_t i = 0; i < std::size(kItems); ++i) {
          const size_t index = round ? std::size(kItems) - 1 - i : i;
          const TItem& item = kItems[index];
          SCOPED_TRACE(testing::Message() << "ratio " << ratio << " step " << step << " round " << round << ": "
                                          << item.Name);
          const TPoint origin{3, static_cast<int>(round * std::size(kItems) + index) * step};
          menu.Canvas()->SetDevicePixelRatio(ratio, origin);
          item.Paint(*menu.Canvas());
          TBitmap alone;
          alone.SetSize(kWidth, kHeight);
          alone.Canvas()->SetDevicePixelRatio(ratio, origin);
          item.Paint(*alone.Canvas());
          ASSERT_EQ(menu.Canvas()->DevicePicture(), alone.Canvas()->DevicePicture());
        }
    }
}

}  // namespace
