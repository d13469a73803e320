#include "menushadow/MenuShadowShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The shadow fades from nothing to full over [Edge - Softness, Edge + Softness];
// a smooth step rather than a straight ramp keeps its ends soft.
double Rising(double At, double Edge) {
  const double t = std::clamp((At - (Edge - kMenuShadowSoftness)) / (2.0 * kMenuShadowSoftness), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// How much of the shadow of the span [Start, End) falls on the pixel centred at At.
double Coverage(double At, double Start, double End) { return Rising(At, Start) * (1 - Rising(At, End)); }

// The part of the model window each corner tile reaches into: far enough that
// the pixels between the corners are the same all along an edge.
constexpr int kCornerReach = kMenuShadowOffset + kMenuShadowSoftness;
// The model window: two corners and one pixel of edge between them.
constexpr int kModelSize = 2 * kCornerReach + 1;

QMargins ShadowPadding() {
  const int near = kMenuShadowSoftness - kMenuShadowOffset;
  const int far = kMenuShadowSoftness + kMenuShadowOffset;
  return {near, near, far, far};
}

// The shadow of the model window, which lies at (Padding.left, Padding.top) in the picture.
QImage ModelShadow(const QMargins& Padding) {
  QImage picture(Padding.left() + kModelSize + Padding.right(), Padding.top() + kModelSize + Padding.bottom(),
                 QImage::Format_ARGB32_Premultiplied);
  const double start = kMenuShadowOffset;
  const double end = kModelSize + kMenuShadowOffset;
  for (int y = 0; y < picture.height(); ++y) {
    const double down = Coverage(y - Padding.top() + 0.5, start, end);
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const double across = Coverage(x - Padding.left() + 0.5, start, end);
      row[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(255 * kMenuShadowDarkness * down * across)));
    }
  }
  // The compositor draws the corners partly under the window: nothing of the shadow shows through it.
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.fillRect(QRect(Padding.left(), Padding.top(), kModelSize, kModelSize), Qt::transparent);
  return picture;
}

TMenuShadowShape CutIntoTiles(const QImage& Picture, const QMargins& Padding) {
  // The columns and rows of the picture: before the edge's middle pixel, that pixel, after it.
  const int left = Padding.left() + kCornerReach;
  const int top = Padding.top() + kCornerReach;
  const int right = Picture.width() - left - 1;
  const int bottom = Picture.height() - top - 1;
  const auto tile = [&](int X, int Y, int Width, int Height) { return Picture.copy(X, Y, Width, Height); };
  TMenuShadowShape shape;
  shape.Padding = Padding;
  shape.Tiles[stTopLeft] = tile(0, 0, left, top);
  shape.Tiles[stTop] = tile(left, 0, 1, top);
  shape.Tiles[stTopRight] = tile(left + 1, 0, right, top);
  shape.Tiles[stLeft] = tile(0, top, left, 1);
  shape.Tiles[stRight] = tile(left + 1, top, right, 1);
  shape.Tiles[stBottomLeft] = tile(0, top + 1, left, bottom);
  shape.Tiles[stBottom] = tile(left, top + 1, 1, bottom);
  shape.Tiles[stBottomRight] = tile(left + 1, top + 1, right, bottom);
  return shape;
}

}  // namespace

const TMenuShadowShape& MenuShadowShape() {
  static const TMenuShadowShape shape = [] {
    const QMargins padding = ShadowPadding();
    return CutIntoTiles(ModelShadow(padding), padding);
  }();
  return shape;
}
