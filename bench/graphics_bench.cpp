// Speed of the canvas's pixel work against a plain memcpy of the same bytes.
//
// Every iteration times the operation and then a memcpy of as many bytes as
// the operation writes, in the same run; the counter "x_memcpy" is the
// operation's time divided by the memcpy's (1.0 = memcpy speed).

#include <chrono>
#include <cstring>
#include <functional>
#include <vector>

#include "RatioReporter.h"
#include "vcl/Graphics.h"
#include "vcl/ImgList.h"

namespace {

using TClock = std::chrono::steady_clock;

// Runs operation once per iteration and reports its time against memcpy of bytes.
void Measure(benchmark::State& state, size_t bytes, const std::function<void()>& operation) {
  std::vector<char> from(bytes, 1), to(bytes);
  double operationSeconds = 0, memcpySeconds = 0;
  for (auto _ : state) {
    const auto start = TClock::now();
    operation();
    const auto middle = TClock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto end = TClock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    state.SetIterationTime(seconds);
    operationSeconds += seconds;
    memcpySeconds += std::chrono::duration<double>(end - middle).count();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
  state.counters["x_memcpy"] = memcpySeconds > 0 ? operationSeconds / memcpySeconds : 0;
}

size_t PixelBytes(int side) { return static_cast<size_t>(side) * side * sizeof(uint32_t); }

void PrepareCanvas(TBitmap& bitmap, int side, TColor color) {
  bitmap.SetSize(side, side);
  bitmap.Canvas()->Brush()->SetColor(color);
  bitmap.Canvas()->FillRect(bitmap.Canvas()->ClipRect());
}

void BM_FillRect(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TBitmap target;
  PrepareCanvas(target, side, clWhite);
  target.Canvas()->Brush()->SetColor(clRed);
  Measure(state, PixelBytes(side), [&] { target.Canvas()->FillRect(target.Canvas()->ClipRect()); });
}

void BM_CopyRect(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TBitmap source, target;
  PrepareCanvas(source, side, clRed);
  PrepareCanvas(target, side, clWhite);
  const TRect all = Rect(0, 0, side, side);
  Measure(state, PixelBytes(side), [&] { target.Canvas()->CopyRect(all, source.Canvas(), all); });
}

// A transparent bitmap whose left half is its transparent colour.
void BM_DrawTransparent(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TBitmap picture, target;
  PrepareCanvas(picture, side, clBlue);
  picture.Canvas()->Brush()->SetColor(clWhite);
  picture.Canvas()->FillRect(Rect(0, 0, side / 2, side));
  picture.SetTransparent(true);
  PrepareCanvas(target, side, clRed);
  Measure(state, PixelBytes(side), [&] { target.Canvas()->Draw(0, 0, &picture); });
}

// An image list picture with soft edges, drawn in dsTransparent (alpha blended).
void BM_ImageListDraw(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  TImageList list(nullptr);
  list.SetWidth(side);
  list.SetHeight(side);
  TBitmap strip;
  strip.SetPixelFormat(pf32bit);
  strip.SetSize(side, side);
  for (int y = 0; y < side; ++y) {
    auto* row = reinterpret_cast<QRgb*>(strip.ScanLine(y));
    for (int x = 0; x < side; ++x) row[x] = qRgba(200, 100, 50, (x * 255) / side);
  }
  list.Add(&strip, nullptr);
  TBitmap target;
  PrepareCanvas(target, side, clWhite);
  Measure(state, PixelBytes(side), [&] { list.Draw(target.Canvas(), 0, 0, 0, dsTransparent, itImage, true); });
}

BENCHMARK(BM_FillRect)->Arg(24)->Arg(512)->UseManualTime();
BENCHMARK(BM_CopyRect)->Arg(24)->Arg(512)->UseManualTime();
BENCHMARK(BM_DrawTransparent)->Arg(24)->Arg(512)->UseManualTime();
BENCHMARK(BM_ImageListDraw)->Arg(24)->Arg(512)->UseManualTime();

}  // namespace

RATIO_BENCHMARK_MAIN()
