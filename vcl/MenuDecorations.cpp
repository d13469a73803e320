#include "vcl/MenuDecorations.h"

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <QTransform>

#include <cmath>

#include "vcl/QtBridge.h"

namespace {

// The arrow: a triangle whose base column is kArrowHeight pixels tall, each
// column towards the tip two pixels shorter, kSubmenuArrowWidth columns in all.
constexpr int kArrowHeight = 2 * kSubmenuArrowWidth - 1;

}  // namespace

void DrawSubmenuArrow(TCanvas& Canvas, const TRect& ItemRect, bool RightToLeft) {
  const int baseLeft = ItemRect.Right - kSubmenuArrowReach;
  const int top = ItemRect.Top + (ItemRect.Bottom - ItemRect.Top - kArrowHeight) / 2;
  Canvas.Pen()->SetColor(Canvas.Font()->Color());
  Canvas.Pen()->SetStyle(psSolid);
  Canvas.Pen()->SetWidth(1);
  for (int column = 0; column < kSubmenuArrowWidth; ++column) {
    const int ltrX = baseLeft + column;
    // Mirrored about the item's middle: the column's distance from the right edge becomes its distance from the left.
    const int x = RightToLeft ? ItemRect.Left + (ItemRect.Right - 1 - ltrX) : ltrX;
    Canvas.MoveTo(x, top + column);
    Canvas.LineTo(x, top + kArrowHeight - column);
  }
}

// Qt clips a menu's frame to the region of its four edges, and Qt 5 fills a
// rectangle under a clip of several rectangles line by line, slowly: edges
// that lie wholly inside the clip are filled unclipped, which sets the same
// pixels (the painter's system clip still holds).
void PaintMenuFrame(QPainter& Painter, const QRect& Outline) {
  const QColor color = ToQColor(kMenuFrameColor);
  const int w = kMenuFrameWidth;
  const QRect edges[] = {QRect(Outline.left(), Outline.top(), Outline.width(), w),
                         QRect(Outline.left(), Outline.bottom() - w + 1, Outline.width(), w),
                         QRect(Outline.left(), Outline.top(), w, Outline.height()),
                         QRect(Outline.right() - w + 1, Outline.top(), w, Outline.height())};
  QRegion frame;
  for (const QRect& edge : edges) frame += edge;
  const QTransform& moved = Painter.worldTransform();
  const bool wholeMove = moved.type() <= QTransform::TxTranslate && moved.dx() == std::floor(moved.dx()) &&
                         moved.dy() == std::floor(moved.dy());
  const bool unclipped = Painter.hasClipping() && wholeMove && (frame - Painter.clipRegion()).isEmpty();
  if (unclipped) Painter.setClipping(false);
  for (const QRect& edge : edges) Painter.fillRect(edge, color);
  if (unclipped) Painter.setClipping(true);
}
