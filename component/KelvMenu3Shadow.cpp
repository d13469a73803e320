// The image drop shadow: the image's silhouette (ShadowSilhouette.h), scaled
// by ShadowAlpha and blurred with a 3 x 3 box filter, is the opacity with which
// the canvas pixels under the shifted image are blended toward ShadowColor.

#include <algorithm>
#include <cstdint>

#include "component/KelvMenu3.h"
#include "component/ShadowPixels.h"
#include "component/ShadowSilhouette.h"

namespace {

constexpr int kRing = kShadowRing;

// Each image cell becomes the mean of its 3 x 3 neighbourhood of the unblurred mask.
TMaskGrid Blurred(const TMaskGrid& mask, int W, int H) {
  TMaskGrid blurred(W, H);
  for (int y = kRing; y <= H; ++y) BlurRow(mask.Row(y - 1), mask.Row(y), mask.Row(y + 1), blurred.Row(y), W);
  return blurred;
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

// Clears the cells of Opacity (W + 2 by H + 2 cells for W x H pixels) that lie
// under a pixel of picture Index of List that is not transparent; the
// picture's top-left corner lies PictureX cells right and PictureY cells down
// from cell (0, 0).
void ClearUnderPicture(TMaskGrid& Opacity, int W, int H, const TCustomImageList& List, int Index, int64_t PictureX,
                       int64_t PictureY) {
  const QImage& pixels = List.Picture(Index);  // 32-bit with alpha, as a list keeps its pictures
  for (int cy = 0; cy < H + 2 * kRing; ++cy) {
    const int64_t py = int64_t{cy} - PictureY;
    if (py < 0 || py >= pixels.height()) continue;
    const auto* row = reinterpret_cast<const QRgb*>(pixels.constScanLine(static_cast<int>(py)));
    for (int cx = 0; cx < W + 2 * kRing; ++cx) {
      const int64_t px = int64_t{cx} - PictureX;
      if (px >= 0 && px < pixels.width() && qAlpha(row[px]) != 0) Opacity.At(cx, cy) = 0;
    }
  }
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

  TMaskGrid opacity = Blurred(Silhouette({AGraphic, AImageList, AImageIndex, part}, shadow_alpha_),
                                    part.Right - part.Left, part.Bottom - part.Top);

  // The canvas pixels are blended where they lie, as if they were captured
  // into a bitmap, blended there and drawn back.
  const TColor shadow = ColorToRGB(shadow_color_);
  const QRgb shade = qRgb(shadow & 0xFF, (shadow >> 8) & 0xFF, (shadow >> 16) & 0xFF);
  const TPoint canvasOfCell0{static_cast<int>(left + part.Left), static_cast<int>(top + part.Top)};
  if (shadow_beside_image_ && !AGraphic)
    ClearUnderPicture(opacity, part.Right - part.Left, part.Bottom - part.Top, *AImageList, AImageIndex,
                      int64_t{X} - canvasOfCell0.X, int64_t{Y} - canvasOfCell0.Y);
  const TRect onCanvas = Bounds(static_cast<int>(left + cells.Left), static_cast<int>(top + cells.Top),
                                cells.Right - cells.Left, cells.Bottom - cells.Top);
  ACanvas->ChangePixels(onCanvas, [&](int Left, int Row, QRgb* Pixels, int Count) {
    BlendTowardShade(Pixels, opacity.Row(Row - canvasOfCell0.Y) + (Left - canvasOfCell0.X), Count, shade);
  });
}
