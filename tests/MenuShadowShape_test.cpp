// The shadow a menu casts, as the compositor puts it together from its tiles:
// soft, offset right and down, seamless where a corner meets a stretched side.

#include <QImage>
#include <QTransform>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "menushadow/MenuShadowShape.h"

namespace {

int Alpha(const QImage& Tile, int X, int Y) { return qAlpha(Tile.pixel(X, Y)); }

int DarkestAlpha(const TMenuShadowShape& Shape) {
  int darkest = 0;
  for (const QImage& tile : Shape.Tiles)
    for (int y = 0; y < tile.height(); ++y)
      for (int x = 0; x < tile.width(); ++x) darkest = std::max(darkest, Alpha(tile, x, y));
  return darkest;
}

TEST(MenuShadowShape, ReachesFurtherRightAndDownThanLeftAndUp) {
  const QMargins padding = MenuShadowShape().Padding;
  EXPECT_EQ(padding, QMargins(kMenuShadowSoftness - kMenuShadowOffset, kMenuShadowSoftness - kMenuShadowOffset,
                              kMenuShadowSoftness + kMenuShadowOffset, kMenuShadowSoftness + kMenuShadowOffset));
  for (const QImage& tile : MenuShadowShape().Tiles)
    EXPECT_FALSE(tile.isNull()) << "a compositor refuses a shadow with a missing tile";
  // Where it is darkest the shadow lies under the window; beside it, it is nearly as dark.
  const int darkest = DarkestAlpha(MenuShadowShape());
  EXPECT_LE(darkest, std::lround(255 * kMenuShadowDarkness));
  EXPECT_GT(darkest, 255 * kMenuShadowDarkness * 3 / 4);
}

// On a high-density screen the shape is as many times as large as a logical
// pixel is screen pixels: its reach, and each tile across the window's edge.
TEST(MenuShadowShape, GrowsWithTheScreensDensity) {
  const struct {
    double ratio;
    int scale;
  } ratios[] = {{1, 1}, {1.25, 1}, {1.5, 2}, {2, 2}, {3, 3}, {0.5, 1}, {100, kMaxMenuShadowScale}, {std::nan(""), 1}};
  for (const auto& each : ratios) EXPECT_EQ(MenuShadowScale(each.ratio), each.scale) << each.ratio;

  const TMenuShadowShape& one = MenuShadowShape(1);
  for (const int scale : {2, 3, kMaxMenuShadowScale}) {
    SCOPED_TRACE(scale);
    const TMenuShadowShape& shape = MenuShadowShape(scale);
    EXPECT_EQ(shape.Padding, one.Padding * scale);
    EXPECT_EQ(shape.Tiles[stBottomRight].size(), one.Tiles[stBottomRight].size() * scale);
    EXPECT_EQ(shape.Tiles[stRight].width(), one.Tiles[stRight].width() * scale);
    EXPECT_EQ(shape.Tiles[stRight].height(), 1) << "a side tile is one pixel along the edge, stretched";
  }
  EXPECT_EQ(&MenuShadowShape(kMaxMenuShadowScale + 5), &MenuShadowShape(kMaxMenuShadowScale));
}

// Count alpha values of Tile from From on, a Step at a time.
std::vector<int> AlphaRun(const QImage& Tile, QPoint From, QPoint Step, int Count) {
  std::vector<int> values;
  for (QPoint at = From; Count-- > 0; at += Step) values.push_back(Alpha(Tile, at.x(), at.y()));
  return values;
}

// Each side, read outwards from the window's edge: it fades to nothing without
// a step, and the right and lower sides are the dark ones.
TEST(MenuShadowShape, SidesFadeOutwardsToNothing) {
  const TMenuShadowShape& shape = MenuShadowShape();
  const QMargins& pad = shape.Padding;
  const QImage& right = shape.Tiles[stRight];
  const QImage& bottom = shape.Tiles[stBottom];
  const struct {
    const char* side;
    std::vector<int> outwards;
  } sides[] = {
      {"right", AlphaRun(right, {right.width() - pad.right(), 0}, {1, 0}, pad.right())},
      {"bottom", AlphaRun(bottom, {0, bottom.height() - pad.bottom()}, {0, 1}, pad.bottom())},
      {"left", AlphaRun(shape.Tiles[stLeft], {pad.left() - 1, 0}, {-1, 0}, pad.left())},
      {"top", AlphaRun(shape.Tiles[stTop], {0, pad.top() - 1}, {0, -1}, pad.top())},
  };
  for (const auto& each : sides) {
    SCOPED_TRACE(each.side);
    ASSERT_FALSE(each.outwards.empty());
    EXPECT_TRUE(std::is_sorted(each.outwards.rbegin(), each.outwards.rend())) << "it darkens going outwards";
    EXPECT_LE(each.outwards.back(), 2) << "it ends in a step";
  }
  const int darkest = std::lround(255 * kMenuShadowDarkness);
  EXPECT_GT(sides[0].outwards.front(), darkest / 2) << "the right side is dark next to the menu";
  EXPECT_LT(sides[2].outwards.front(), darkest / 4) << "the left side is faint";
}

// The compositor stretches a side tile between two corners: the corner's row
// or column next to it must be the side's pixels, or a seam shows.
TEST(MenuShadowShape, CornersMeetTheStretchedSidesWithoutASeam) {
  const auto& t = MenuShadowShape().Tiles;
  // along_rows: the side continues the corner's rows (a right or left side), else its columns;
  // corner_last: the corner's last row or column meets the side, else its first.
  const struct {
    const char* joint;
    const QImage& corner;
    const QImage& side;
    bool along_rows;
    bool corner_last;
  } joints[] = {{"top-right over right", t[stTopRight], t[stRight], true, true},
                {"bottom-right under right", t[stBottomRight], t[stRight], true, false},
                {"top-left over left", t[stTopLeft], t[stLeft], true, true},
                {"bottom-left under left", t[stBottomLeft], t[stLeft], true, false},
                {"bottom-left beside bottom", t[stBottomLeft], t[stBottom], false, true},
                {"bottom-right beside bottom", t[stBottomRight], t[stBottom], false, false},
                {"top-left beside top", t[stTopLeft], t[stTop], false, true},
                {"top-right beside top", t[stTopRight], t[stTop], false, false}};
  for (const auto& joint : joints) {
    SCOPED_TRACE(joint.joint);
    const QImage corner = joint.along_rows ? joint.corner : joint.corner.transformed(QTransform(0, 1, 1, 0, 0, 0));
    const QImage side = joint.along_rows ? joint.side : joint.side.transformed(QTransform(0, 1, 1, 0, 0, 0));
    ASSERT_EQ(corner.width(), side.width());
    const int y = joint.corner_last ? corner.height() - 1 : 0;
    for (int x = 0; x < side.width(); ++x) EXPECT_NEAR(Alpha(corner, x, y), Alpha(side, x, 0), 3) << x;
  }
}

// The compositor draws the corner tiles partly under the window: that part is clear.
TEST(MenuShadowShape, NothingUnderTheWindow) {
  const TMenuShadowShape& shape = MenuShadowShape();
  const QImage& corner = shape.Tiles[stBottomRight];
  const int under = corner.width() - shape.Padding.right();
  for (int y = 0; y < corner.height() - shape.Padding.bottom(); ++y)
    for (int x = 0; x < under; ++x) ASSERT_EQ(Alpha(corner, x, y), 0) << x << ',' << y;
}

}  // namespace
