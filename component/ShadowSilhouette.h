#pragma once
// The silhouette under an image's drop shadow: which of its pixels are part of
// the image. By definition a pixel is background when the image drawn on pure
// red leaves it pure red and the image drawn on pure blue leaves it pure blue.
// Drawing the two probes costs two bitmaps per image, so the pictures whose
// own pixels give that answer for every pixel are read instead; the probes
// remain for every other picture.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "vcl/Graphics.h"

class TCustomImageList;

// The mask has a ring of zero cells round the image, so that the blur can read
// one cell beyond every image pixel.
constexpr int kShadowRing = 1;

// A zero-filled grid of (W + 2) x (H + 2) bytes, row by row. Image pixel (i, j)
// is cell (i + 1, j + 1).
class TMaskGrid {
 public:
  TMaskGrid(int W, int H)
      : columns_(static_cast<size_t>(W) + 2 * kShadowRing),
        cells_(columns_ * (static_cast<size_t>(H) + 2 * kShadowRing), 0) {}
  uint8_t& At(int x, int y) { return Row(y)[x]; }
  uint8_t At(int x, int y) const { return Row(y)[x]; }
  uint8_t* Row(int y) { return cells_.data() + static_cast<size_t>(y) * columns_; }
  const uint8_t* Row(int y) const { return cells_.data() + static_cast<size_t>(y) * columns_; }
  friend bool operator==(const TMaskGrid&, const TMaskGrid&) = default;

 private:
  size_t columns_;
  std::vector<uint8_t> cells_;
};

// The image whose silhouette is wanted: a graphic, drawn transparently, or
// else picture Index of List, drawn in dsTransparent in its normal look. Part
// is the rectangle of its pixels that the shadow needs, inside the picture.
struct TShadowImage {
  TGraphic* Graphic = nullptr;
  const TCustomImageList* List = nullptr;
  int Index = 0;
  TRect Part;
};

// The silhouette of Image's Part as the two probes show it: Alpha in the cells
// of its image pixels, 0 in those of its background pixels.
TMaskGrid ProbedSilhouette(const TShadowImage& Image, uint8_t Alpha);
// The same read from the picture's pixels, for a list picture drawn as an
// image and for a bitmap in a 32-bit, 24-bit or palette format; none for
// any other picture.
std::optional<TMaskGrid> ReadSilhouette(const TShadowImage& Image, uint8_t Alpha);
// Read where the picture tells it, probed elsewhere.
TMaskGrid Silhouette(const TShadowImage& Image, uint8_t Alpha);
