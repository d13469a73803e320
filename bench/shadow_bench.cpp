// The image drop shadow for images of 16, 24 and 48 pixels, from an image list
// and from a bitmap, each against copying the same (W + 2) x (H + 2) area out
// of the canvas and drawing it back, which is the least any shadow must do.

#include <QImage>

#include "RatioReporter.h"
#include "component/KelvMenu3.h"

namespace {

constexpr int kCanvasWidth = 200;
constexpr int kCanvasHeight = 60;
constexpr int kX = 20;
constexpr int kY = 10;

// A round picture with soft edges, so the silhouette is not a plain square.
QImage Picture(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  const double centre = (size - 1) / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = (x - centre) * (x - centre) + (y - centre) * (y - centre);
      const int alpha = d < centre * centre ? 255 : 0;
      image.setPixel(x, y, qRgba(30 + x * 4, 90, 200 - y * 3, alpha));
    }
  return image;
}

struct TFixture {
  explicit TFixture(int size) : list(nullptr), menu(nullptr) {
    canvas.SetSize(kCanvasWidth, kCanvasHeight);
    canvas.Canvas()->Brush()->SetColor(RGB(251, 233, 159));
    canvas.Canvas()->FillRect(canvas.Canvas()->ClipRect());
    TBitmap strip;
    strip.SetImage(Picture(size));
    list.SetWidth(size);
    list.SetHeight(size);
    list.Add(&strip, nullptr);
    bitmap.SetImage(Picture(size).convertToFormat(QImage::Format_RGB32));
  }
  TBitmap canvas;
  TImageList list;
  TBitmap bitmap;
  TKelvMenu menu;
};

void BM_CopyAndDraw(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TFixture f(size);
  for (auto _ : state) {
    TBitmap capture;
    capture.SetSize(size + 2, size + 2);
    capture.Canvas()->CopyRect(capture.Canvas()->ClipRect(), f.canvas.Canvas(), Bounds(kX, kY, size + 2, size + 2));
    f.canvas.Canvas()->Draw(kX, kY, &capture);
    benchmark::DoNotOptimize(f.canvas.Image().constBits());
  }
}

void BM_ShadowFromImageList(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TFixture f(size);
  for (auto _ : state) f.menu.DrawImageShadow(f.canvas.Canvas(), kX, kY, nullptr, &f.list, 0);
  state.SetLabel("vs BM_CopyAndDraw/" + std::to_string(size));
}

void BM_ShadowFromBitmap(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  TFixture f(size);
  for (auto _ : state) f.menu.DrawImageShadow(f.canvas.Canvas(), kX, kY, &f.bitmap, nullptr, 0);
  state.SetLabel("vs BM_CopyAndDraw/" + std::to_string(size));
}

}  // namespace

BENCHMARK(BM_CopyAndDraw)->Arg(16)->Arg(24)->Arg(48);
BENCHMARK(BM_ShadowFromImageList)->Arg(16)->Arg(24)->Arg(48);
BENCHMARK(BM_ShadowFromBitmap)->Arg(16)->Arg(24)->Arg(48);

RATIO_BENCHMARK_MAIN()
