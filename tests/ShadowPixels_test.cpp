// The drop shadow's row arithmetic on every vector path this machine runs,
// against the integer definitions, byte for byte.

#include "component/ShadowPixels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kLevels = 256;
// 32 x 8 + 3: every row ends with pixels that the vector steps leave to the plain loop.
constexpr int kRowPixels = kLevels + 3;

class ShadowPixelsTest : public testing::TestWithParam<TVectorPath> {};

// Every canvas byte toward every shade byte at every opacity: p + ((s - p) *
// a) / 255, truncated toward zero, in each colour byte; the alpha byte stays.
TEST_P(ShadowPixelsTest, BlendFollowsTheIntegerFormulaForEveryByteShadeAndOpacity) {
  // Three orders of the same values, one per colour byte, so a byte taking another's value shows.
  const auto pixel = [](int i) {
    const int p = i % kLevels;
    return qRgba(p, 255 - p, (p * 7) & 0xFF, (p * 13) & 0xFF);
  };
  std::vector<uint8_t> opacity(kRowPixels);
  std::vector<QRgb> row(kRowPixels);
  for (int s = 0; s < kLevels; ++s) {
    const QRgb shade = qRgb(s, (s * 3) & 0xFF, 255 - s);
    for (int a = 0; a < kLevels; ++a) {
      for (int i = 0; i < kRowPixels; ++i) row[i] = pixel(i);
      opacity.assign(kRowPixels, static_cast<uint8_t>(a));
      BlendTowardShade(row.data(), opacity.data(), kRowPixels, shade, GetParam());
      for (int i = 0; i < kRowPixels; ++i) {
        const QRgb before = pixel(i);
        const auto blended = [&](int p, int sb) { return p + (sb - p) * a / 255; };
        const QRgb expected = qRgba(blended(qRed(before), qRed(shade)), blended(qGreen(before), qGreen(shade)),
                                    blended(qBlue(before), qBlue(shade)), qAlpha(before));
        ASSERT_EQ(row[i], expected) << "pixel " << i << " toward shade " << s << " at opacity " << a;
      }
    }
  }
}

// Opacities that change from pixel to pixel, zero runs included, reach the
// right pixels, in rows shorter than a vector step, of whole steps, and with
// a few pixels beyond them; each pixel is blended once.
TEST_P(ShadowPixelsTest, BlendTakesEachPixelsOwnOpacity) {
  for (int count : {1, 7, 8, 9, 15, 16, 17, 23, 50, kRowPixels}) {
    std::vector<QRgb> row(count, qRgb(200, 100, 50));
    std::vector<uint8_t> opacity(count);
    for (int i = 0; i < count; ++i) opacity[i] = static_cast<uint8_t>(i % 11 < 8 ? 0 : 100 + i);
    BlendTowardShade(row.data(), opacity.data(), count, qRgb(0, 0, 0), GetParam());
    for (int i = 0; i < count; ++i) {
      const int a = opacity[i];
      ASSERT_EQ(row[i], qRgb(200 - 200 * a / 255, 100 - 100 * a / 255, 50 - 50 * a / 255))
          << "pixel " << i << " of " << count;
    }
  }
}

// Rows of every length up to three vector steps, holding the largest sums
// (all 255), sums that fall just short of a multiple of nine, and mixed
// cells: each output is the nine-cell sum div 9; the ring cells stay.
TEST_P(ShadowPixelsTest, BlurIsTheTruncatedMeanOfNineCells) {
  struct TRows {
    const char* name;
    uint8_t (*cell)(int row, int x);
  };
  const TRows cases[] = {
      {"all 255", [](int, int) -> uint8_t { return 255; }},
      {"sums of 9k + 8", [](int row, int x) -> uint8_t { return static_cast<uint8_t>(row == 1 && x % 3 == 0 ? 8 : 0); }},
      {"mixed", [](int row, int x) -> uint8_t { return static_cast<uint8_t>((x * 37 + row * 101) * (x ^ row) & 0xFF); }},
  };
  for (const TRows& c : cases)
    for (int count = 1; count <= 48; ++count) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " cells");
      std::vector<uint8_t> rows[3];
      for (int r = 0; r < 3; ++r)
        for (int x = 0; x < count + 2; ++x) rows[r].push_back(c.cell(r, x));
      std::vector<uint8_t> out(count + 2, 77);
      BlurRow(rows[0].data(), rows[1].data(), rows[2].data(), out.data(), count, GetParam());
      EXPECT_EQ(out[0], 77);
      EXPECT_EQ(out[count + 1], 77);
      for (int x = 1; x <= count; ++x) {
        int sum = 0;
        for (const auto& row : rows) sum += row[x - 1] + row[x] + row[x + 1];
        ASSERT_EQ(out[x], sum / 9) << "cell " << x;
      }
    }
}

// Every alpha value against the alpha bits, and keys that differ from a pixel
// in one bit of one colour byte, or only in alpha, against the colour bits.
TEST_P(ShadowPixelsTest, MarkDifferingMarksExactlyThePixelsThatDiffer) {
  constexpr uint8_t kAlpha = 150;
  std::vector<QRgb> pixels(kRowPixels);
  for (int i = 0; i < kRowPixels; ++i) pixels[i] = qRgba(255, 0, 0, i % kLevels);
  std::vector<uint8_t> cells(kRowPixels);
  MarkDiffering(pixels.data(), kRowPixels, 0, 0xFF000000u, kAlpha, cells.data(), GetParam());
  for (int i = 0; i < kRowPixels; ++i) ASSERT_EQ(cells[i], i % kLevels != 0 ? kAlpha : 0) << "alpha " << i % kLevels;

  const QRgb key = qRgb(254, 0, 254);
  const QRgb variants[] = {key, key & RGB_MASK, key ^ 0x010000u, key ^ 0x000100u, key ^ 0x000001u, key ^ 0x800000u};
  for (int i = 0; i < kRowPixels; ++i) pixels[i] = variants[i % 6];
  MarkDiffering(pixels.data(), kRowPixels, key, RGB_MASK, kAlpha, cells.data(), GetParam());
  for (int i = 0; i < kRowPixels; ++i) ASSERT_EQ(cells[i], i % 6 >= 2 ? kAlpha : 0) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Paths, ShadowPixelsTest, testing::ValuesIn(RunnableVectorPaths()),
                         [](const testing::TestParamInfo<TVectorPath>& info) {
                           return std::string(VectorPathName(info.param));
                         });

}  // namespace
