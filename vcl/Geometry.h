#pragma once
// Points, sizes and rectangles in 32-bit pixel coordinates.

#include <cstdint>

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  // Computed wide: the difference of two 32-bit edges may not fit 32 bits.
  int64_t Width() const { return int64_t{Right} - Left; }
  int64_t Height() const { return int64_t{Bottom} - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  TPoint TopLeft() const { return {Left, Top}; }
  TPoint BottomRight() const { return {Right, Bottom}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

constexpr TPoint Point(int X, int Y) { return {X, Y}; }
constexpr TRect Rect(int Left, int Top, int Right, int Bottom) { return {Left, Top, Right, Bottom}; }
// The rectangle with that top-left corner and size. Right and Bottom wrap
// around as 32-bit sums do on the platform; they never overflow.
constexpr TRect Bounds(int ALeft, int ATop, int AWidth, int AHeight) {
  return {ALeft, ATop, static_cast<int>(static_cast<uint32_t>(ALeft) + static_cast<uint32_t>(AWidth)),
          static_cast<int>(static_cast<uint32_t>(ATop) + static_cast<uint32_t>(AHeight))};
}
