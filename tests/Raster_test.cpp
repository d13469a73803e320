#include "vcl/Raster.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

constexpr int kLevels = 256;
constexpr int kPairs = kLevels * kLevels;
// 31 x 8 + 4 + 1: every row ends with pixels that the eight-pixel steps leave
// to a four-pixel step and to the pixel-by-pixel blend.
constexpr int kRowPixels = 253;
constexpr int kRows = (kPairs + kRowPixels - 1) / kRowPixels;

// Three different orders of the same 256 values, one per colour channel, so
// that a channel taking another's value shows.
int RedOf(int level) { return level; }
int GreenOf(int level) { return 255 - level; }
int BlueOf(int level) { return (level * 7) & 0xFF; }

QRgb Pixel(int level, int alpha) { return qRgba(RedOf(level), GreenOf(level), BlueOf(level), alpha); }

// source * alpha + target * (255 - alpha), divided by 255 and rounded to nearest.
int Blended(int source, int target, int alpha) { return (2 * (source * alpha + target * (255 - alpha)) + 255) / 510; }

// Pair i holds source level i % 256 over target level i / 256.
QRgb PairPixel(const QImage& image, int pair) {
  return reinterpret_cast<const QRgb*>(image.constScanLine(pair / kRowPixels))[pair % kRowPixels];
}

QImage Pairs(QImage::Format format, int alpha, bool source) {
  QImage image(kRowPixels, kRows, format);
  image.fill(0);
  for (int pair = 0; pair < kPairs; ++pair) {
    const int level = source ? pair % kLevels : pair / kLevels;
    // A target's own alpha runs through every value as well.
    reinterpret_cast<QRgb*>(image.scanLine(pair / kRowPixels))[pair % kRowPixels] = Pixel(level, source ? alpha : level);
  }
  return image;
}

struct TTargetCase {
  const char* name;
  QImage::Format format;
  bool keepsAlpha;  // an opaque target stays opaque whatever its bytes said
};

// Each target on every vector path this machine runs: each path must give the same bytes.
class BlendTest : public testing::TestWithParam<std::tuple<TTargetCase, TVectorPath>> {};

// Every source channel value over every target channel value at every alpha.
TEST_P(BlendTest, EverySourceOverEveryTargetAtEveryAlphaRoundsToNearest) {
  const auto& [target, path] = GetParam();
  const QImage targets = Pairs(target.format, 0, false);
  for (int alpha = 0; alpha < kLevels; ++alpha) {
    QImage painted = targets;
    raster::Copy(painted, 0, 0, Pairs(QImage::Format_ARGB32, alpha, true), {0, 0, kRowPixels, kRows},
                 raster::CopyMode::Alpha, 0, path);
    int wrong = 0;
    std::string first;
    for (int pair = 0; pair < kPairs; ++pair) {
      const int s = pair % kLevels, t = pair / kLevels;
      const QRgb expected =
          qRgba(Blended(RedOf(s), RedOf(t), alpha), Blended(GreenOf(s), GreenOf(t), alpha),
                Blended(BlueOf(s), BlueOf(t), alpha), target.keepsAlpha ? Blended(255, t, alpha) : 255);
      const QRgb actual = PairPixel(painted, pair);
      if (actual == expected) continue;
      if (wrong++ == 0)
        first = "source " + std::to_string(s) + " over target " + std::to_string(t) + ": " +
                std::to_string(actual) + " instead of " + std::to_string(expected);
    }
    ASSERT_EQ(wrong, 0) << "alpha " << alpha << ", first: " << first;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, BlendTest,
                         testing::Combine(testing::Values(TTargetCase{"Opaque", QImage::Format_RGB32, false},
                                                          TTargetCase{"WithAlpha", QImage::Format_ARGB32, true}),
                                          testing::ValuesIn(RunnableVectorPaths())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "On" +
                                  VectorPathName(std::get<1>(info.param));
                         });

}  // namespace
