// The row scans of a device picture find the same places as a pixel-by-pixel
// look, whether the places fall inside a group of four pixels, at its edges or
// in the few pixels after the last whole group.

#include <gtest/gtest.h>

#include <vector>

#include "vcl/PixelRuns.h"

namespace {

constexpr QRgb kBack = 0xFFF0ECDC;
constexpr QRgb kOther = 0xFFF0ECDD;  // one step from kBack in one channel only

// A row of Length pixels of kBack with kOther at each of Marks.
std::vector<QRgb> Row(int Length, std::vector<int> Marks) {
  std::vector<QRgb> row(static_cast<size_t>(Length), kBack);
  for (int mark : Marks) row[static_cast<size_t>(mark)] = kOther;
  return row;
}

struct TCase {
  int Length, From, To;
  std::vector<int> Marks;  // where the row differs from one of kBack alone
  int First, EndOfDifferences, EndOfRun;
};

TEST(PixelRunsTest, ScansFindWhatALookAtEachPixelFinds) {
  const TCase cases[] = {
      {0, 0, 0, {}, 0, 0, 0},
      {3, 0, 3, {}, 3, 0, 3},
      {13, 0, 13, {}, 13, 0, 13},
      {13, 0, 13, {0}, 0, 1, 0},
      {13, 0, 13, {3}, 3, 4, 3},
      {13, 0, 13, {4}, 4, 5, 4},
      {13, 0, 13, {12}, 12, 13, 12},
      {13, 0, 13, {2, 9}, 2, 10, 2},
      {13, 0, 13, {5, 6, 7, 8}, 5, 9, 5},
      {16, 0, 16, {7, 8}, 7, 9, 7},
      {13, 5, 13, {2, 11}, 11, 12, 11},  // a difference before From is not looked at
      {13, 0, 9, {2, 11}, 2, 3, 2},      // nor one at or after To
      {13, 6, 6, {6}, 6, 6, 6},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.Length << " from " << c.From << " to " << c.To);
    const std::vector<QRgb> plain = Row(c.Length, {}), marked = Row(c.Length, c.Marks);
    EXPECT_EQ(FirstDifference(marked.data(), plain.data(), c.From, c.To), c.First);
    EXPECT_EQ(FirstDifference(plain.data(), marked.data(), c.From, c.To), c.First);
    EXPECT_EQ(EndOfDifferences(marked.data(), plain.data(), c.From, c.To), c.EndOfDifferences);
    EXPECT_EQ(EndOfRun(marked.data(), c.From, c.To, kBack), c.EndOfRun);
  }
}

}  // namespace
