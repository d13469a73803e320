// A menu's frame as Qt asks for it: clipped to the region of its four edges,
// on pictures of every device pixel ratio a screen has, the menu anywhere on
// it. The frame sets exactly the pixels the clipped edges set and no others,
// and the painter keeps its clip.

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>

#include "vcl/MenuDecorations.h"

namespace {

constexpr QRgb kBackground = 0xFF123456;

struct TFramedMenu {
  double Ratio;
  QPoint Corner;  // where the menu lies on the picture, in logical pixels
  QSize Size;
  bool ClipToEdges;  // as Qt does; otherwise the clip holds only some of the frame
};

QRegion EdgesOf(const QRect& Outline) {
  const int w = kMenuFrameWidth;
  QRegion edges;
  edges += QRect(Outline.left(), Outline.top(), w, Outline.height());
  edges += QRect(Outline.right() - w + 1, Outline.top(), w, Outline.height());
  edges += QRect(Outline.left(), Outline.top(), Outline.width(), w);
  edges += QRect(Outline.left(), Outline.bottom() - w + 1, Outline.width(), w);
  return edges;
}

QImage Picture(const TFramedMenu& Menu) {
  QImage picture((Menu.Size + QSize(8, 8)) * Menu.Ratio, QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(Menu.Ratio);
  picture.fill(kBackground);
  return picture;
}

// What the frame's four edges set, each filled under the clip as Qt's own styles fill them.
QImage FilledUnderClip(const TFramedMenu& Menu, const QRegion& Clip) {
  QImage picture = Picture(Menu);
  QPainter painter(&picture);
  painter.translate(Menu.Corner);
  painter.setClipRegion(Clip);
  for (const QRect& edge : EdgesOf(QRect(QPoint(0, 0), Menu.Size)))
    painter.fillRect(edge, QColor::fromRgb(0xFF000000 | 0x00808080));
  painter.end();
  return picture;
}

QRegion ClipOf(const TFramedMenu& Menu) {
  const QRegion edges = EdgesOf(QRect(QPoint(0, 0), Menu.Size));
  // Half the frame: what a partial repaint of the menu's left side asks for.
  return Menu.ClipToEdges ? edges : edges & QRect(0, 0, Menu.Size.width() / 2, Menu.Size.height());
}

class MenuFrame : public ::testing::TestWithParam<TFramedMenu> {};

TEST_P(MenuFrame, SetsThePixelsOfItsEdgesUnderTheClip) {
  const TFramedMenu& menu = GetParam();
  QImage painted = Picture(menu);
  QPainter painter(&painted);
  painter.translate(menu.Corner);
  const QRegion clip = ClipOf(menu);
  painter.setClipRegion(clip);
  PaintMenuFrame(painter, QRect(QPoint(0, 0), menu.Size));
  EXPECT_TRUE(painter.hasClipping());
  EXPECT_EQ(painter.clipRegion(), clip);
  painter.end();

  // The frame's colour, whatever it is, where the clipped edges set pixels; the background elsewhere.
  const QImage marked = FilledUnderClip(menu, clip);
  QRgb frame = 0;
  for (int y = 0; y < marked.height(); ++y)
    for (int x = 0; x < marked.width(); ++x) {
      const bool edge = marked.pixel(x, y) != kBackground;
      if (edge && !frame) frame = painted.pixel(x, y);
      ASSERT_EQ(painted.pixel(x, y), edge ? frame : kBackground) << "device pixel " << x << ", " << y;
    }
  EXPECT_NE(frame, 0u);
  EXPECT_NE(frame, kBackground);
}

INSTANTIATE_TEST_SUITE_P(Ratios, MenuFrame,
                         ::testing::Values(TFramedMenu{1, {0, 0}, {40, 30}, true}, TFramedMenu{2, {3, 1}, {40, 30}, true},
                                           TFramedMenu{1.5, {0, 0}, {41, 31}, true},
                                           TFramedMenu{1.5, {1, 3}, {40, 31}, true},
                                           TFramedMenu{1.25, {3, 2}, {37, 29}, true},
                                           TFramedMenu{1.75, {1, 1}, {39, 30}, true},
                                           TFramedMenu{1.5, {1, 1}, {41, 31}, false},
                                           TFramedMenu{2, {0, 0}, {40, 30}, false}));

}  // namespace
