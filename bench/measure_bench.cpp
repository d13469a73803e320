// Measuring a typical drop-down item with an image and a shortcut, against one
// TextWidth call of the same text in the same run.

#include <string>

#include "RatioReporter.h"
#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

// Each benchmark builds its own scene before its timed loop, so setup stays out of the figures.
// The reporter divides the two times once all runs are done.
constexpr const char* kCaption = "&Open...";
constexpr TShortCut kCtrlO = 0x404F;
constexpr int kListImages = 8;

struct TMeasureScene {
  TMeasureScene() {
    surface->SetSize(200, 40);
    auto* images = new TImageList(form.get());
    TOwned<TBitmap> strip(new TBitmap());
    strip->SetSize(images->Width() * kListImages, images->Height());
    images->Add(strip.get(), nullptr);
    auto* menu = new TMainMenu(form.get());
    menu->SetImages(images);
    auto* file = new TMenuItem(form.get());
    file->SetCaption("&File");
    menu->Items()->Add(file);
    item = new TMenuItem(form.get());
    item->SetCaption(kCaption);
    item->SetShortCut(kCtrlO);
    item->SetImageIndex(3);
    // Placed under File because ComputeImageCell gives a menu bar item no image width when
    // measuring.
    file->Add(item);
    kelv = new TKelvMenu(form.get());
  }
  TCanvas* Canvas() { return surface->Canvas(); }

  // Owns the menu objects created in the constructor; item and kelv are plain pointers that live
  // only as long as it does.
  TOwned<TDataModule> form{new TDataModule(nullptr)};
  TOwned<TBitmap> surface{new TBitmap()};
  TMenuItem* item = nullptr;
  TKelvMenu* kelv = nullptr;
};

void BM_TextWidth(benchmark::State& state) {
  TMeasureScene scene;
  const std::string text = std::string(kCaption) + ShortCutToText(kCtrlO);
  for (auto _ : state) benchmark::DoNotOptimize(scene.Canvas()->TextWidth(text));
}
BENCHMARK(BM_TextWidth);

void BM_MeasureMenuItem(benchmark::State& state) {
  TMeasureScene scene;
  for (auto _ : state) {
    // Set afresh so that no pass starts from the previous pass's result.
    int width = 20, height = 20;
    scene.kelv->MeasureMenuItem(scene.item, scene.Canvas(), width, height);
    benchmark::DoNotOptimize(width);
    benchmark::DoNotOptimize(height);
  }
  // Must equal the baseline's run name exactly, here without an argument suffix, or the ratio
  // prints as n/a.
  state.SetLabel("vs BM_TextWidth");
}
BENCHMARK(BM_MeasureMenuItem);

}  // namespace

RATIO_BENCHMARK_MAIN()
