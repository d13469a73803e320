// Hostile and extreme input: the fuzz targets' seeds and every input that once
// made a target fail, replayed through the same checks, plus the findings
// spelled out as cases of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "fuzz/FormTextCheck.h"
#include "fuzz/MenuHostCheck.h"
#include "fuzz/PaintCheck.h"
#include "fuzz/StrToIntCheck.h"
#include "fuzz/StyleMenusCheck.h"

namespace {

namespace fs = std::filesystem;

// The seeds and the kept findings of one fuzz target, by path.
std::vector<fs::path> FuzzInputs(const std::string& Target) {
  std::vector<fs::path> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path folder = fs::path(KELVMENU_SOURCE_DIR) / "fuzz" / kind / Target;
    if (!fs::is_directory(folder)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) inputs.push_back(entry.path());
  }
  return inputs;
}

TEST(FuzzInputs, EveryTargetHasSeeds) {
  for (const char* target : {"form_reader", "strtointdef", "menu_paint", "style_menus", "menu_host"})
    EXPECT_FALSE(FuzzInputs(target).empty()) << target;
}

TEST(FuzzInputs, FormReaderLoadsOrNamesTheLine) {
  fuzzcheck::RegisterReadableClasses();
  for (const fs::path& input : FuzzInputs("form_reader"))
    EXPECT_EQ(fuzzcheck::CheckFormText(fuzzcheck::ReadFileText(input)), "") << input;
}

// The demonstration's own description is the richest seed: it must load, not
// merely fail cleanly, or the fuzzer would start from its first error.
TEST(FuzzInputs, DemoDescriptionSeedLoads) {
  fuzzcheck::RegisterReadableClasses();
  const std::string text = fuzzcheck::ReadFileText(KELVMENU_SOURCE_DIR "/fuzz/corpus/form_reader/demo_form.txt");
  TOwned<TComponent> form(CreateComponentFromText(text, nullptr));
  EXPECT_NE(form->FindComponent("KelvMenu1"), nullptr);
}

TEST(FuzzInputs, StrToIntDefAgreesWithThePlainConversion) {
  for (const fs::path& input : FuzzInputs("strtointdef"))
    EXPECT_EQ(fuzzcheck::CheckStrToIntDef(fuzzcheck::ReadFileText(input)), "") << input;
}

TEST(FuzzInputs, MenuItemMeasuresAndPaints) {
  for (const fs::path& input : FuzzInputs("menu_paint"))
    EXPECT_EQ(fuzzcheck::CheckMeasureAndPaint(fuzzcheck::ReadFileText(input)), "") << input;
}

TEST(FuzzInputs, StyledMenusMeasureAndPaint) {
  for (const fs::path& input : FuzzInputs("style_menus"))
    EXPECT_EQ(fuzzcheck::CheckStyledMenus(fuzzcheck::ReadFileText(input)), "") << input;
}

TEST(FuzzInputs, MenuHostSurvivesItsHandlers) {
  for (const fs::path& input : FuzzInputs("menu_host"))
    EXPECT_EQ(fuzzcheck::CheckMenuHost(fuzzcheck::ReadFileText(input)), "") << input;
}

// ---------------------------------------------------------------------------
// The shadow of a large image is computed only where it can reach the canvas:
// a 3000 x 3000 picture on a 20 x 20 canvas costs the pixels of the canvas,
// and the pixels it leaves are those of the whole computation.

class LargeShadowTest : public testing::Test {
 protected:
  static constexpr int kCanvasSide = 20;
  static constexpr int kPictureSide = 3000;
  static constexpr int kAlpha = 150;

  LargeShadowTest() {
    menu->SetShadowColor(clBlack);
    menu->SetShadowAlpha(kAlpha);
    menu->SetShadowPosX(1);
    menu->SetShadowPosY(1);
    canvas.SetSize(kCanvasSide, kCanvasSide);
    canvas.Canvas()->Brush()->SetColor(clWhite);
    canvas.Canvas()->FillRect(canvas.Canvas()->ClipRect());
    picture.SetSize(kPictureSide, kPictureSide);
    picture.Canvas()->Brush()->SetColor(clBlack);
    picture.Canvas()->FillRect(picture.Canvas()->ClipRect());
    picture.SetTransparentColor(clWhite);  // nothing of the picture is transparent
  }

  // A fully opaque picture at (X, Y): a canvas pixel under the shifted picture
  // is tinted by the share of its 3 x 3 neighbours that lie in the picture.
  static int ExpectedByte(int X, int Y, int px, int py) {
    const auto inside = [](int64_t v) { return v >= 0 && v < kPictureSide; };
    const int64_t i = int64_t{px} - X - 1, j = int64_t{py} - Y - 1;
    if (!inside(i) || !inside(j)) return 255;
    int k = 0;
    for (int dj = -1; dj <= 1; ++dj)
      for (int di = -1; di <= 1; ++di) k += inside(i + di) && inside(j + dj) ? 1 : 0;
    return 255 - 255 * (k * kAlpha / 9) / 255;
  }

  void ExpectShadowAt(int X, int Y) {
    menu->DrawImageShadow(canvas.Canvas(), X, Y, &picture, nullptr, 0);
    for (int py = 0; py < kCanvasSide; ++py)
      for (int px = 0; px < kCanvasSide; ++px) {
        const int expected = ExpectedByte(X, Y, px, py);
        ASSERT_EQ(canvas.Canvas()->Pixels(px, py), RGB(expected, expected, expected)) << px << "," << py;
      }
  }

  TOwned<TKelvMenu> menu{new TKelvMenu(nullptr)};
  TBitmap canvas;
  TBitmap picture;
};

TEST_F(LargeShadowTest, TopLeftCornerOnTheCanvas) { ExpectShadowAt(5, 5); }

TEST_F(LargeShadowTest, BottomRightCornerOnTheCanvas) { ExpectShadowAt(14 - kPictureSide, 14 - kPictureSide); }

TEST_F(LargeShadowTest, MiddleCoversTheCanvas) { ExpectShadowAt(-1500, -1500); }

}  // namespace
