// Run-length encoded BMP pictures (RLE8, RLE4) loaded through TBitmap::SetData:
// every pixel of a loaded picture is defined, and a stream that is not whole
// is refused.

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace {

constexpr uint32_t kRle8 = 1, kRle4 = 2;
constexpr int kWidth = 8, kHeight = 4;

// Four colours, told apart in the pictures below by their index; in the file
// each is stored as the bytes blue, green, red, zero.
const TColor kPalette[] = {RGB(0, 0, 255), RGB(255, 0, 0), RGB(0, 160, 0), RGB(255, 255, 0)};
constexpr uint32_t kStoredPalette[] = {0x0000FF, 0xFF0000, 0x00A000, 0xFFFF00};

// A BMP file of kWidth x kHeight whose pixels are the given stream.
std::vector<uint8_t> RunLengthBmp(uint32_t Compression, const std::vector<uint8_t>& Stream, int Height = kHeight) {
  constexpr uint32_t kHeaders = 14 + 40;
  const uint32_t pixelsAt = kHeaders + 4 * std::size(kPalette);
  std::vector<uint8_t> data{'B', 'M'};
  const auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  put(pixelsAt + static_cast<uint32_t>(Stream.size()), 4);
  put(0, 4);
  put(pixelsAt, 4);
  put(40, 4);
  put(kWidth, 4);
  put(static_cast<uint32_t>(Height), 4);
  put(1, 2);
  put(Compression == kRle8 ? 8 : 4, 2);
  put(Compression, 4);
  put(static_cast<uint32_t>(Stream.size()), 4);
  put(3780, 4);
  put(3780, 4);
  put(std::size(kPalette), 4);
  put(0, 4);
  for (uint32_t color : kStoredPalette) put(color, 4);
  data.insert(data.end(), Stream.begin(), Stream.end());
  return data;
}

// The picture as palette indices, top row first ('?' for any other colour).
std::vector<std::string> Indices(TBitmap& Bitmap) {
  std::vector<std::string> rows;
  for (int y = 0; y < Bitmap.Height(); ++y) {
    std::string row;
    for (int x = 0; x < Bitmap.Width(); ++x) {
      const TColor pixel = Bitmap.Canvas()->Pixels(x, y);
      const auto found = std::find(std::begin(kPalette), std::end(kPalette), pixel);
      row += found == std::end(kPalette) ? '?' : static_cast<char>('0' + (found - std::begin(kPalette)));
    }
    rows.push_back(row);
  }
  return rows;
}

// Memory handed out while a test runs is filled with a byte that is no index
// of the palette, so that pixels nobody wrote cannot pass for the first colour.
class RunLengthTest : public testing::Test {
 protected:
  static constexpr int kFreedByte = 0x55;  // new memory then holds 0xAA
  void SetUp() override { mallopt(M_PERTURB, kFreedByte); }
  void TearDown() override { mallopt(M_PERTURB, 0); }
};

// Streams are written bottom row first; a skipped pixel takes the first colour (0).
TEST_F(RunLengthTest, WholeStreamsDefineEveryPixel) {
  struct {
    const char* Name;
    uint32_t Compression;
    std::vector<uint8_t> Stream;
    std::vector<std::string> Expected;
  } const cases[] = {
      {"runs on every row", kRle8, {8, 1, 0, 0, 8, 2, 0, 0, 8, 3, 0, 0, 4, 1, 4, 2, 0, 1},
       {"11112222", "33333333", "22222222", "11111111"}},
      {"a jump, an early end of line and an early end of the picture", kRle8,
       {2, 3, 0, 2, 2, 1, 2, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 0, 0, 1},
       {"00000000", "12300000", "00001100", "33000000"}},
      {"end of line after the last row", kRle8, {8, 1, 0, 0, 8, 1, 0, 0, 8, 1, 0, 0, 8, 1, 0, 0, 0, 1},
       {"11111111", "11111111", "11111111", "11111111"}},
      {"RLE4: alternating runs, a padded literal run and a jump", kRle4,
       {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 2, 1, 1, 2, 0x33, 0, 1},
       {"00000000", "00003300", "31200000", "12121000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap;
    bitmap.SetData(RunLengthBmp(c.Compression, c.Stream));
    EXPECT_EQ(Indices(bitmap), c.Expected);
  }
}

TEST_F(RunLengthTest, StreamsThatAreNotWholeAreRefused) {
  struct {
    const char* Name;
    uint32_t Compression;
    std::vector<uint8_t> Stream;
    int Height = kHeight;
  } const cases[] = {
      {"stops after a run's count", kRle8, {8, 1, 0, 0, 8}},
      {"stops inside a literal run", kRle8, {0, 6, 1, 2, 3}},
      {"stops inside a jump", kRle8, {0, 2, 1}},
      {"no end-of-picture marker", kRle8, {8, 1, 0, 0, 8, 1, 0, 0, 8, 1, 0, 0, 8, 1}},
      {"a run longer than the row", kRle8, {12, 2, 0, 0, 0, 1}},
      {"a literal run longer than the row", kRle8, {0, 10, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, 0, 0, 1}},
      {"runs on more rows than the picture has", kRle8,
       {8, 1, 0, 0, 8, 1, 0, 0, 8, 1, 0, 0, 8, 1, 0, 0, 8, 1, 0, 0, 0, 1}},
      {"a jump below the picture", kRle8, {0, 2, 1, 9, 2, 3, 0, 1}},
      {"a jump past the row's end", kRle8, {0, 2, 9, 0, 0, 1}},
      {"RLE4: stops after a run's count", kRle4, {8, 0x12, 0, 0, 8}},
      {"RLE4: a run longer than the row", kRle4, {9, 0x12, 0, 1}},
      {"stored top row first", kRle8, {8, 1, 0, 1}, -kHeight},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap bitmap;
    try {
      bitmap.SetData(RunLengthBmp(c.Compression, c.Stream, c.Height));
      ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "Bitmap image is not valid");
    }
    EXPECT_TRUE(bitmap.Empty());
  }
}

}  // namespace
