// Painting menu items: a plain item, items with a 16 x 16 and a 24 x 24 list
// image and their shadows, a highlighted item, a separator, a whole 16-item
// drop-down, and an item with extreme geometry. Each is timed against the
// least any item painter does in the same run: filling the item and drawing
// its caption and shortcut text in the painter's font (BM_FillAndText, per
// item).

#include <QImage>

#include <climits>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "component/KelvMenu3.h"
#include "vcl/Menus.h"

namespace {

constexpr int kItemWidth = 220;
constexpr int kItemHeight = 24;
constexpr int kDropDownItems = 16;
const std::string kCaption = "&Open...";
constexpr TShortCut kShortCut = scCtrl | 'O';

// A round picture with soft edges, so the shadow has a real silhouette.
QImage Strip(int size, int count) {
  QImage image(size * count, size, QImage::Format_ARGB32);
  const double centre = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size * count; ++x) {
      const double dx = x % size - centre, dy = y - centre;
      image.setPixel(x, y, qRgba(40 + x % size * 5, 120, 210 - y * 4, dx * dx + dy * dy < centre * centre ? 255 : 0));
    }
  return image;
}

struct TFixture {
  explicit TFixture(int imageSize = 16) {
    SetSystemColors(ClassicSystemColors());
    menu->SetColorScheme(csOrange);
    TBitmap strip;
    strip.SetImage(Strip(imageSize, 4));
    images->SetWidth(imageSize);
    images->SetHeight(imageSize);
    images->Add(&strip, nullptr);
    popup->SetImages(images);
    canvas.SetSize(kItemWidth, kItemHeight * kDropDownItems);
  }
  ~TFixture() { SetSystemColors(std::nullopt); }

  TMenuItem* Item(const std::string& caption, int imageIndex = -1, TShortCut shortCut = kShortCut) {
    auto* item = new TMenuItem(owner.get());
    item->SetCaption(caption);
    item->SetImageIndex(imageIndex);
    item->SetShortCut(shortCut);
    popup->Items()->Add(item);
    return item;
  }
  TRect Row(int index) const { return Rect(0, index * kItemHeight, kItemWidth, (index + 1) * kItemHeight); }
  void Paint(TMenuItem* item, const TRect& r, bool selected = false) {
    menu->DrawMenuItem(item, canvas.Canvas(), r, selected);
    benchmark::DoNotOptimize(canvas.Image().constBits());
  }

  TOwned<TDataModule> owner{new TDataModule(nullptr)};
  TKelvMenu* menu = new TKelvMenu(owner.get());
  TImageList* images = new TImageList(owner.get());
  TPopupMenu* popup = new TPopupMenu(owner.get());
  TBitmap canvas;
};

void BM_FillAndText(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  TFixture f;
  TCanvas* canvas = f.canvas.Canvas();
  // The canvas's own font may be a face of fixed sizes, which Qt 5 draws on a
  // far cheaper path than the scalable face the painter draws its items in.
  canvas->Font()->Assign(f.menu->Font());
  const std::string shortCutText = ShortCutToText(kShortCut);
  for (auto _ : state) {
    for (int i = 0; i < items; ++i) {
      const TRect r = f.Row(i);
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(clMenu);
      canvas->FillRect(r);
      canvas->Brush()->SetStyle(bsClear);
      DrawText(canvas->Handle(), kCaption, r, DT_LEFT);
      DrawText(canvas->Handle(), shortCutText, r, DT_RIGHT);
    }
    benchmark::DoNotOptimize(f.canvas.Image().constBits());
  }
}

void BM_PlainItem(benchmark::State& state) {
  TFixture f;
  TMenuItem* item = f.Item(kCaption);
  for (auto _ : state) f.Paint(item, f.Row(0));
  state.SetLabel("vs BM_FillAndText/1");
}

void BM_ListImageWithShadow(benchmark::State& state) {
  TFixture f(static_cast<int>(state.range(0)));
  TMenuItem* item = f.Item(kCaption, 1);
  for (auto _ : state) f.Paint(item, f.Row(0));
  state.SetLabel("vs BM_FillAndText/1");
}

void BM_SelectedItem(benchmark::State& state) {
  TFixture f;
  TMenuItem* item = f.Item(kCaption, 1);
  for (auto _ : state) f.Paint(item, f.Row(0), true);
  state.SetLabel("vs BM_FillAndText/1");
}

void BM_Separator(benchmark::State& state) {
  TFixture f;
  TMenuItem* item = f.Item("-", -1, scNone);
  for (auto _ : state) f.Paint(item, f.Row(0));
  state.SetLabel("vs BM_FillAndText/1");
}

// A drop-down as menus have them: images, shortcuts, a checked item, separators.
void BM_DropDown(benchmark::State& state) {
  TFixture f;
  std::vector<TMenuItem*> items;
  for (int i = 0; i < kDropDownItems; ++i) {
    if (i % 5 == 4) {
      items.push_back(f.Item("-", -1, scNone));
      continue;
    }
    TMenuItem* item = f.Item("Item " + std::to_string(i), i % 2 ? i % 4 : -1, i % 3 ? kShortCut : scNone);
    item->SetChecked(i == 2);
    items.push_back(item);
  }
  for (auto _ : state)
    for (int i = 0; i < kDropDownItems; ++i) f.Paint(items[i], f.Row(i), i == 6);
  state.SetLabel("vs BM_FillAndText/16");
}

// Settings and rectangles at the ends of the integer range cost no more than
// the pixels the canvas holds.
void BM_ExtremeItem(benchmark::State& state) {
  TFixture f;
  TMenuItem* item = f.Item(kCaption, 1);
  item->SetChecked(true);
  f.menu->SetCurvatureX(INT_MAX);
  f.menu->SetCurvatureY(INT_MAX);
  f.menu->SetShadowPosX(INT_MAX);
  f.menu->SetOnMeasureImageBack(
      TKelvMenuMeasureImageBack(nullptr, [](TObject*, TCanvas*, int& w, int&) { w = INT_MAX - 7; }, "Cell"));
  for (auto _ : state) f.Paint(item, Rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), true);
  state.SetLabel("vs BM_FillAndText/16");
}

}  // namespace

BENCHMARK(BM_FillAndText)->Arg(1)->Arg(kDropDownItems);
BENCHMARK(BM_PlainItem);
BENCHMARK(BM_ListImageWithShadow)->Arg(16)->Arg(24);
BENCHMARK(BM_SelectedItem);
BENCHMARK(BM_Separator);
BENCHMARK(BM_DropDown);
BENCHMARK(BM_ExtremeItem);

RATIO_BENCHMARK_MAIN()
