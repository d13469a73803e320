// An item's picture copied to a dense device leaves the painter as it found
// it: what the menu paints next (the next item, its frame) lies where it would
// without the item, with or without a world transform of the painter's own.

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "vcl/MenuItemPicture.h"

namespace {

TEST(MenuItemPicturePainter, TheNextPaintingLiesWhereItWouldWithoutTheItem) {
  for (const double ratio : {2.0, 1.5})
    for (const bool worldEnabled : {true, false}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << (worldEnabled ? "" : ", world transform off"));
      const auto painted = [&](bool withItem) {
        QImage picture(QSize(60, 40) * ratio, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.translate(3, 2);
        painter.setWorldMatrixEnabled(worldEnabled);
        if (withItem) {
          TMenuItemBitmaps bitmaps;
          PaintMenuItemPicture(bitmaps, QRect(0, 0, 20, 10), QFont(), {}, painter,
                               [](TCanvas& canvas, const TRect& rect) {
                                 canvas.Brush()->SetColor(clRed);
                                 canvas.FillRect(rect);
                               });
          EXPECT_EQ(painter.worldMatrixEnabled(), worldEnabled);
          EXPECT_EQ(painter.worldTransform(), QTransform::fromTranslate(3, 2));
        }
        painter.fillRect(QRect(5, 20, 30, 6), Qt::blue);
        painter.end();
        return picture.copy(QRect(QPoint(0, 14) * ratio, QSize(60, 26) * ratio));
      };
      EXPECT_EQ(painted(true), painted(false));
    }
}

}  // namespace
