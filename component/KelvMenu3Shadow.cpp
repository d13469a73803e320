// The image drop shadow: the image's silhouette (ShadowSilhouette.h), scaled
// by ShadowAlpha and blurred with a 3 x 3 box filter, is the opacity with which
// the canvas pixels under the shifted image are blended toward ShadowColor.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "component/KelvMenu3.h"
#include "component/ShadowSilhouette.h"

namespace {

constexpr int kRing = kShadowRing;
constexpr int kBlurCells = 9;
// The capture is a new bitmap, 32-bit device pixels stored blue, green, red
// and one unused byte. It is blended in that form: the three colour bytes are
// exactly those a 24-bit conversion would keep, so the conversion would only
// cost time.
constexpr int kBytesPerPixel = 4;

TOwned<TBitmap> NewDeviceBitmap(int W, int H) {
  TOwned<TBitmap> bitmap(new TBitmap());
  bitmap->SetPixelFormat(pfDevice);
  bitmap->SetSize(W, H);
  return bitmap;
}

// Each image cell becomes the mean of its 3 x 3 neighbourhood of the unblurred
// mask. The nine-cell sum is formed from sums of three cells down each column,
// which gives the same integers with a third of the reads.
TMaskGrid Blurred(const TMaskGrid& mask, int W, int H) {
  TMaskGrid blurred(W, H);
  const size_t columns = static_cast<size_t>(W) + 2 * kRing;
  std::vector<uint16_t> threes(columns);
  for (int y = kRing; y <= H; ++y) {
    const uint8_t* above = mask.Row(y - 1);
    const uint8_t* at = mask.Row(y);
    const uint8_t* below = mask.Row(y + 1);
    for (size_t x = 0; x < columns; ++x) threes[x] = static_cast<uint16_t>(above[x] + at[x] + below[x]);
    uint8_t* out = blurred.Row(y);
    for (int x = kRing; x <= W; ++x)
      out[x] = static_cast<uint8_t>(static_cast<unsigned>(threes[x - 1] + threes[x] + threes[x + 1]) / kBlurCells);
  }
  return blurred;
}

// p + ((s - p) * a) div 255 with the quotient truncated toward zero: the
// distance from p to s, scaled down, taken toward s. Always between p and s,
// and p itself when a is 0.
uint8_t Blend(uint8_t p, uint8_t s, uint8_t a) {
  // n div 255 for 0 <= n <= 255 * 255, without a division.
  const auto divideBy255 = [](uint32_t n) { return (n + 1 + (n >> 8)) >> 8; };
  const uint32_t step = divideBy255(static_cast<uint32_t>(std::max(p, s) - std::min(p, s)) * a);
  return static_cast<uint8_t>(s >= p ? p + step : p - step);
}

// Blends the pixels of row toward Shade, each by its cell's opacity; the
// unused fourth byte of a pixel keeps its value. A menu's background is mostly
// one flat colour, so a pixel that repeats the last one blended, with the same
// opacity, takes the same result without being blended again.
void BlendRow(uint8_t* row, const uint8_t* cells, int W, const uint8_t (&Shade)[kBytesPerPixel]) {
  uint8_t lastOpacity = 0;
  uint32_t lastPixel = 0, lastBlended = 0;
  for (int c = 0; c < W; ++c) {
    const uint8_t a = cells[c];
    if (a == 0) continue;  // the blend leaves the pixel as it is
    uint8_t* at = row + c * kBytesPerPixel;
    uint32_t pixel;
    std::memcpy(&pixel, at, sizeof pixel);
    if (a != lastOpacity || pixel != lastPixel) {
      uint8_t bytes[kBytesPerPixel];
      std::memcpy(bytes, at, sizeof bytes);
      for (int k = 0; k < kBytesPerPixel - 1; ++k) bytes[k] = Blend(bytes[k], Shade[k], a);
      lastOpacity = a;
      lastPixel = pixel;
      std::memcpy(&lastBlended, bytes, sizeof lastBlended);
    }
    std::memcpy(at, &lastBlended, sizeof lastBlended);
  }
}

// Capture pixel (c, r) takes its opacity from cell (c + Origin.X, r + Origin.Y).
void BlendToward(TBitmap& capture, const TMaskGrid& opacity, TPoint Origin, TColor shadow) {
  const uint8_t shade[kBytesPerPixel] = {static_cast<uint8_t>((shadow >> 16) & 0xFF),
                                         static_cast<uint8_t>((shadow >> 8) & 0xFF),
                                         static_cast<uint8_t>(shadow & 0xFF), 0};
  for (int r = 0; r < capture.Height(); ++r)
    BlendRow(capture.ScanLine(r), opacity.Row(r + Origin.Y) + Origin.X, capture.Width(), shade);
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

  const TMaskGrid opacity = Blurred(Silhouette({AGraphic, AImageList, AImageIndex, part}, shadow_alpha_),
                                    part.Right - part.Left, part.Bottom - part.Top);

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
