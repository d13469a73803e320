// The image drop shadow: the image's silhouette, found by drawing it on red and
// on blue, blurred with a 3 x 3 box filter, scaled by ShadowAlpha, and used to
// blend the canvas pixels under the shifted image toward ShadowColor.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "component/KelvMenu3.h"

namespace {

// The mask has a ring of zero cells round the image, so that the blur can read
// one cell beyond every image pixel.
constexpr int kRing = 1;
constexpr int kBlurCells = 9;
// The probes and the capture are new bitmaps, 32-bit device pixels stored blue,
// green, red and one unused byte. They are read and blended in that form: the
// three colour bytes are exactly those a 24-bit conversion would keep, so the
// conversion would only cost time.
constexpr int kBytesPerPixel = 4;
constexpr int kMaxByte = 255;

// A zero-filled grid of (W + 2) x (H + 2) bytes, column-major: the cells of one
// column lie next to each other.
class TMaskGrid {
 public:
  TMaskGrid(int W, int H)
      : rows_(static_cast<size_t>(H) + 2 * kRing), cells_((static_cast<size_t>(W) + 2 * kRing) * rows_, 0) {}
  uint8_t& At(int x, int y) { return cells_[static_cast<size_t>(x) * rows_ + static_cast<size_t>(y)]; }
  uint8_t At(int x, int y) const { return cells_[static_cast<size_t>(x) * rows_ + static_cast<size_t>(y)]; }
  uint8_t* Column(int x) { return cells_.data() + static_cast<size_t>(x) * rows_; }
  const uint8_t* Column(int x) const { return cells_.data() + static_cast<size_t>(x) * rows_; }

 private:
  size_t rows_;
  std::vector<uint8_t> cells_;
};

TOwned<TBitmap> NewDeviceBitmap(int W, int H) {
  TOwned<TBitmap> bitmap(new TBitmap());
  bitmap->SetPixelFormat(pfDevice);
  bitmap->SetSize(W, H);
  return bitmap;
}

// The part Part of the image, drawn on a bitmap of Part's size filled with Background.
TOwned<TBitmap> Probe(const TRect& Part, TColor Background, TGraphic* AGraphic, TCustomImageList* AImageList,
                      int AImageIndex) {
  TOwned<TBitmap> probe = NewDeviceBitmap(Part.Right - Part.Left, Part.Bottom - Part.Top);
  TCanvas* canvas = probe->Canvas();
  canvas->Brush()->SetColor(Background);
  canvas->FillRect(canvas->ClipRect());
  if (AGraphic)
    canvas->Draw(-Part.Left, -Part.Top, AGraphic);
  else
    AImageList->Draw(canvas, -Part.Left, -Part.Top, AImageIndex, dsTransparent, AImageList->ImageType(), true);
  return probe;
}

bool IsPixel(const uint8_t* bgr, uint8_t B, uint8_t G, uint8_t R) { return bgr[0] == B && bgr[1] == G && bgr[2] == R; }

// ShadowAlpha in every cell whose pixel shows neither probe's background: a
// pixel that happens to be pure red or pure blue cannot show both.
TMaskGrid Silhouette(TBitmap& onRed, TBitmap& onBlue, int W, int H, uint8_t alpha) {
  TMaskGrid mask(W, H);
  for (int j = 0; j < H; ++j) {
    const uint8_t* red = onRed.ScanLine(j);
    const uint8_t* blue = onBlue.ScanLine(j);
    for (int i = 0; i < W; ++i) {
      const int at = i * kBytesPerPixel;
      const bool background = IsPixel(red + at, 0, 0, kMaxByte) && IsPixel(blue + at, kMaxByte, 0, 0);
      if (!background) mask.At(i + kRing, j + kRing) = alpha;
    }
  }
  return mask;
}

// Each image cell becomes the mean of its 3 x 3 neighbourhood of the unblurred
// mask. The nine-cell sum is formed as three sums of three cells down a column,
// which gives the same integers with a third of the reads.
TMaskGrid Blurred(const TMaskGrid& mask, int W, int H) {
  TMaskGrid blurred(W, H);
  const size_t cells = static_cast<size_t>(H) + 2 * kRing;
  std::vector<int> previous(cells), current(cells), next(cells);
  const auto sumColumn = [&](int x, std::vector<int>& sums) {
    const uint8_t* column = mask.Column(x);
    for (int y = kRing; y <= H; ++y) sums[y] = column[y - 1] + column[y] + column[y + 1];
  };
  sumColumn(0, previous);
  sumColumn(1, current);
  for (int x = kRing; x <= W; ++x) {
    sumColumn(x + 1, next);
    uint8_t* out = blurred.Column(x);
    for (int y = kRing; y <= H; ++y) out[y] = static_cast<uint8_t>((previous[y] + current[y] + next[y]) / kBlurCells);
    std::swap(previous, current);
    std::swap(current, next);
  }
  return blurred;
}

// p + ((s - p) * a) div 255, truncated toward zero; always between p and s.
uint8_t Blend(uint8_t p, uint8_t s, uint8_t a) {
  return static_cast<uint8_t>(p + ((static_cast<int32_t>(s) - p) * a) / kMaxByte);
}

// Capture pixel (c, r) takes its opacity from cell (c + Origin.X, r + Origin.Y).
void BlendToward(TBitmap& capture, const TMaskGrid& opacity, TPoint Origin, TColor shadow) {
  const uint8_t red = shadow & 0xFF;
  const uint8_t green = (shadow >> 8) & 0xFF;
  const uint8_t blue = (shadow >> 16) & 0xFF;
  for (int r = 0; r < capture.Height(); ++r) {
    uint8_t* row = capture.ScanLine(r);
    for (int c = 0; c < capture.Width(); ++c) {
      const uint8_t a = opacity.At(c + Origin.X, r + Origin.Y);
      if (a == 0) continue;  // the blend leaves the pixel as it is
      uint8_t* bgr = row + c * kBytesPerPixel;
      bgr[0] = Blend(bgr[0], blue, a);
      bgr[1] = Blend(bgr[1], green, a);
      bgr[2] = Blend(bgr[2], red, a);
    }
  }
}

// The cells of the shadow's rectangle (W + 2 by H + 2 cells, cell (0, 0) at
// Left, Top of the canvas) that lie on the canvas; empty when none does, also
// when the rectangle lies beyond the 32-bit range.
TRect CellsOnCanvas(TCanvas& canvas, int64_t Left, int64_t Top, int W, int H) {
  const TRect clip = canvas.ClipRect();
  const int64_t left = std::max<int64_t>(0, clip.Left - Left);
  const int64_t top = std::max<int64_t>(0, clip.Top - Top);
  const int64_t right = std::min<int64_t>(int64_t{W} + 2 * kRing, clip.Right - Left);
  const int64_t bottom = std::min<int64_t>(int64_t{H} + 2 * kRing, clip.Bottom - Top);
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

// The image pixels whose opacity reaches Cells: the blurred cell (x, y) reads
// the pixels x - 2 .. x and y - 2 .. y. Their mask, with its own ring, gives
// every cell of Cells exactly, although the cells next to the part's edge that
// lie off the canvas come out wrong.
TRect PixelsForCells(const TRect& Cells, int W, int H) {
  return {std::max(0, Cells.Left - 2 * kRing), std::max(0, Cells.Top - 2 * kRing), std::min(W, Cells.Right),
          std::min(H, Cells.Bottom)};
}

}  // namespace

void TKelvMenu::DrawImageShadow(TCanvas* ACanvas, int X, int Y, TGraphic* AGraphic, TCustomImageList* AImageList,
                                int AImageIndex) {
  int W = 0;
  int H = 0;
  if (AGraphic) {
    W = AGraphic->Width();
    H = AGraphic->Height();
    AGraphic->SetTransparent(true);
  } else if (AImageList) {
    // A list draws nothing for an index it does not hold, so such an image casts no shadow.
    if (AImageIndex < 0 || AImageIndex >= AImageList->Count()) return;
    W = AImageList->Width();
    H = AImageList->Height();
  }
  if (!ACanvas || W <= 0 || H <= 0) return;

  // Only the cells on the canvas are computed, so that a large image costs no
  // more than the pixels its shadow can reach.
  const int64_t left = int64_t{X} + shadow_pos_x_ - kRing;
  const int64_t top = int64_t{Y} + shadow_pos_y_ - kRing;
  const TRect cells = CellsOnCanvas(*ACanvas, left, top, W, H);
  if (cells.IsEmpty()) return;
  const TRect part = PixelsForCells(cells, W, H);

  TMaskGrid opacity = [&] {
    const int partW = part.Right - part.Left;
    const int partH = part.Bottom - part.Top;
    TOwned<TBitmap> onRed = Probe(part, clRed, AGraphic, AImageList, AImageIndex);
    TOwned<TBitmap> onBlue = Probe(part, clBlue, AGraphic, AImageList, AImageIndex);
    return Blurred(Silhouette(*onRed, *onBlue, partW, partH, shadow_alpha_), partW, partH);
  }();

  const int captureLeft = static_cast<int>(left + cells.Left);
  const int captureTop = static_cast<int>(top + cells.Top);
  const int captureW = cells.Right - cells.Left;
  const int captureH = cells.Bottom - cells.Top;
  TOwned<TBitmap> capture = NewDeviceBitmap(captureW, captureH);
  capture->Canvas()->CopyRect(capture->Canvas()->ClipRect(), ACanvas,
                              Bounds(captureLeft, captureTop, captureW, captureH));
  BlendToward(*capture, opacity, {cells.Left - part.Left, cells.Top - part.Top}, ColorToRGB(shadow_color_));
  ACanvas->Draw(captureLeft, captureTop, capture.get());
}
