#include "vcl/MenuDecorations.h"

#include <QPainter>
#include <QRect>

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

void PaintMenuFrame(QPainter& Painter, const QRect& Outline) {
  const QColor color = ToQColor(kMenuFrameColor);
  const int w = kMenuFrameWidth;
  Painter.fillRect(QRect(Outline.left(), Outline.top(), Outline.width(), w), color);
  Painter.fillRect(QRect(Outline.left(), Outline.bottom() - w + 1, Outline.width(), w), color);
  Painter.fillRect(QRect(Outline.left(), Outline.top(), w, Outline.height()), color);
  Painter.fillRect(QRect(Outline.right() - w + 1, Outline.top(), w, Outline.height()), color);
}
