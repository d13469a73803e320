#include "qtstyle/MonochromeIcon.h"

#include <algorithm>
#include <array>

namespace {

// Pixels below this alpha are an edge's anti-aliasing, not the icon's colour.
constexpr int kShowingAlpha = 64;
// How far apart the shown pixels' levels may lie in each channel and still be one colour.
constexpr int kTolerance = 24;

struct TChannelRange {
  int Low = 255;
  int High = 0;
  void Take(int Level) {
    Low = std::min(Low, Level);
    High = std::max(High, Level);
  }
  bool Narrow() const { return High - Low <= kTolerance; }
};

bool AllNarrow(const std::array<TChannelRange, 3>& Ranges) {
  return std::all_of(Ranges.begin(), Ranges.end(), [](const TChannelRange& R) { return R.Narrow(); });
}

}  // namespace

bool IsMonochrome(const QImage& Picture) {
  const QImage pixels = Picture.convertToFormat(QImage::Format_ARGB32);
  const int width = pixels.width();
  std::array<TChannelRange, 3> ranges;
  bool shows = false;
  // An icon is mostly runs of one pixel (its transparent surround, its
  // filled areas): a pixel like the one before, or a row like the one above,
  // adds nothing to the ranges. Transparent black, below the showing alpha,
  // adds nothing either.
  QRgb last = 0;
  const QRgb* above = nullptr;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
    const bool likeAbove = above && std::equal(row, row + width, above);
    above = row;
    if (likeAbove) continue;
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = row[x];
      if (pixel == last) continue;
      last = pixel;
      if (qAlpha(pixel) < kShowingAlpha) continue;
      shows = true;
      ranges[0].Take(qRed(pixel));
      ranges[1].Take(qGreen(pixel));
      ranges[2].Take(qBlue(pixel));
    }
    // Levels that lie too far apart stay so: a colour icon needs no further rows.
    if (!AllNarrow(ranges)) return false;
  }
  return shows;
}
