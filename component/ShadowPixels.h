#pragma once
// The drop shadow's arithmetic on rows: reading the silhouette from a
// picture's pixels, the 3 x 3 box blur of the silhouette and the blend of canvas pixels toward the shadow colour. Each runs plainly
// or, where the machine has AVX2, on vectors; both give the same bytes.

#include <QRgb>

#include <cstdint>

#include "vcl/VectorPath.h"

// Cells[i] := Alpha where Pixels[i] differs from Key in the bits of Bits, 0
// where it does not; Count pixels.
void MarkDiffering(const QRgb* Pixels, int Count, QRgb Key, QRgb Bits, uint8_t Alpha, uint8_t* Cells,
                   TVectorPath Path = FastestVectorPath());

// Out[x] := the sum of the nine cells Above, At and Below [x - 1 .. x + 1],
// div 9, for x = 1 .. Count; the rows hold Count + 2 cells each.
void BlurRow(const uint8_t* Above, const uint8_t* At, const uint8_t* Below, uint8_t* Out, int Count,
             TVectorPath Path = FastestVectorPath());

// Each of the blue, green and red bytes p of Pixels[c], with the matching
// byte s of Shade, becomes p + ((s - p) * Opacity[c]) div 255, the quotient
// truncated toward zero; alpha bytes keep their value. Count pixels.
void BlendTowardShade(QRgb* Pixels, const uint8_t* Opacity, int Count, QRgb Shade,
                      TVectorPath Path = FastestVectorPath());
