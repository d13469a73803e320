// The widths of many more captions than the laid-out lines kept, measured
// again, are those measured the first time, in each font and for each way of
// measuring, as a long menu is measured again while it is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace {

constexpr int kCaptions = 3000;

std::string CaptionOf(int index) { return "Item &" + std::to_string(index); }

struct TMeasured {
  std::vector<int> Plain, Bold, Drawn;
};

// Each caption measured plainly in two fonts, and drawn, which moves the pen by its width.
TMeasured MeasureAll(TCanvas& canvas) {
  TMeasured measured;
  for (int i = 0; i < kCaptions; ++i) {
    const std::string caption = CaptionOf(i);
    canvas.Font()->SetStyle({});
    measured.Plain.push_back(canvas.TextWidth(caption));
    canvas.Font()->SetStyle({fsBold});
    measured.Bold.push_back(canvas.TextWidth(caption));
    canvas.TextOut(0, 0, caption);
    measured.Drawn.push_back(canvas.PenPos().X);
  }
  return measured;
}

TEST(TextWidths, CaptionsMeasuredAgainAfterThousandsOfOthersKeepTheirWidths) {
  TBitmap bitmap;
  bitmap.SetSize(400, 40);
  TCanvas& canvas = *bitmap.Canvas();
  canvas.Font()->SetName("DejaVu Sans");
  const TMeasured first = MeasureAll(canvas);
  const TMeasured again = MeasureAll(canvas);
  EXPECT_EQ(first.Plain, again.Plain);
  EXPECT_EQ(first.Bold, again.Bold);
  EXPECT_EQ(first.Drawn, again.Drawn);
  // Fonts are told apart: a bold caption is wider than the plain one.
  EXPECT_GT(first.Bold[kCaptions - 1], first.Plain[kCaptions - 1]);
}

}  // namespace
