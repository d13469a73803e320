#include "menushadow/MenuShadowShape.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The shape's lengths in screen pixels at one scale.
struct TShadowLengths {
  explicit TShadowLengths(int Scale) : offset(kMenuShadowOffset * Scale), softness(kMenuShadowSoftness * Scale) {}

  // The shadow fades from nothing to full over [Edge - softness, Edge + softness];
  // a smooth step rather than a straight ramp keeps its ends soft.
  double Rising(double At, double Edge) const {
    const double t = std::clamp((At - (Edge - softness)) / (2.0 * softness), 0.0, 1.0);
    return t * t * (3 - 2 * t);
  }
  // How much of the shadow of the span [Start, End) falls on the pixel centred at At.
  double Coverage(double At, double Start, double End) const { return Rising(At, Start) * (1 - Rising(At, End)); }

  // The part of the model window each corner tile reaches into: far enough that
  // the pixels between the corners are the same all along an edge.
  int CornerReach() const { return offset + softness; }
  // The model window: two corners and one pixel of edge between them.
  int ModelSize() const { return 2 * CornerReach() + 1; }
  QMargins Padding() const {
    const int near = softness - offset;
    const int far = softness + offset;
    return {near, near, far, far};
  }

  int offset;
  int softness;
};

// The shadow of the model window, which lies at (Padding.left, Padding.top) in the picture.
QImage ModelShadow(const TShadowLengths& Lengths) {
  const QMargins padding = Lengths.Padding();
  const int model = Lengths.ModelSize();
  QImage picture(padding.left() + model + padding.right(), padding.top() + model + padding.bottom(),
                 QImage::Format_ARGB32_Premultiplied);
  const double start = Lengths.offset;
  const double end = model + Lengths.offset;
  for (int y = 0; y < picture.height(); ++y) {
    const double down = Lengths.Coverage(y - padding.top() + 0.5, start, end);
    auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < picture.width(); ++x) {
      const double across = Lengths.Coverage(x - padding.left() + 0.5, start, end);
      row[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(255 * kMenuShadowDarkness * down * across)));
    }
  }
  // The compositor draws the corners partly under the window: nothing of the shadow shows through it.
  QPainter painter(&picture);
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.fillRect(QRect(padding.left(), padding.top(), model, model), Qt::transparent);
  return picture;
}

TMenuShadowShape CutIntoTiles(const QImage& Picture, const TShadowLengths& Lengths) {
  const QMargins padding = Lengths.Padding();
  // The columns and rows of the picture: before the edge's middle pixel, that pixel, after it.
  const int left = padding.left() + Lengths.CornerReach();
  const int top = padding.top() + Lengths.CornerReach();
  const int right = Picture.width() - left - 1;
  const int bottom = Picture.height() - top - 1;
  const auto tile = [&](int X, int Y, int Width, int Height) { return Picture.copy(X, Y, Width, Height); };
  TMenuShadowShape shape;
  shape.Padding = padding;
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

int MenuShadowScale(double Ratio) {
  if (!(Ratio >= 1)) return 1;  // also a ratio that is no number
  return static_cast<int>(std::lround(std::min(Ratio, static_cast<double>(kMaxMenuShadowScale))));
}

// Made once for each scale asked for: a few kilobytes each, at most kMaxMenuShadowScale of them.
const TMenuShadowShape& MenuShadowShape(int Scale) {
  static std::array<std::unique_ptr<TMenuShadowShape>, kMaxMenuShadowScale> shapes;
  const int scale = std::clamp(Scale, 1, kMaxMenuShadowScale);
  std::unique_ptr<TMenuShadowShape>& shape = shapes[scale - 1];
  if (!shape) {
    const TShadowLengths lengths(scale);
    shape = std::make_unique<TMenuShadowShape>(CutIntoTiles(ModelShadow(lengths), lengths));
  }
  return *shape;
}
