// Under the Qt style a menu's commands, toggles and the choices of an
// exclusive group each look like what they are, checked or not, in either
// layout and on dense screens.

#include <QActionGroup>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/MenuShots.h"

namespace {

using O = QStyleOptionMenuItem;

constexpr QSize kItemSize(160, 22);
// The painter's image column in a menu of 16-pixel icons: the icon and a pixel on either side.
constexpr int kColumnWidth = 18;

struct TKind {
  const char* Name;
  O::CheckType Check;
  bool Checked;
};
const TKind kKinds[] = {{"command", O::NotCheckable, false},
                        {"unchecked toggle", O::NonExclusive, false},
                        {"checked toggle", O::NonExclusive, true},
                        {"unchosen choice", O::Exclusive, false},
                        {"chosen choice", O::Exclusive, true}};

O ItemOption(const TKind& Kind, bool RightToLeft, bool Selected) {
  O option;
  option.rect = QRect(QPoint(0, 0), kItemSize);
  option.text = QStringLiteral("&Wrap lines");
  option.menuItemType = O::Normal;
  option.checkType = Kind.Check;
  option.checked = Kind.Checked;
  option.state = QStyle::State_Enabled;
  if (Selected) option.state |= QStyle::State_Selected;
  option.direction = RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
  option.palette = QApplication::palette("QMenu");
  option.font = QApplication::font("QMenu");
  option.maxIconWidth = 16;
  return option;
}

// The item as the style paints it at Ratio, in device pixels.
QImage Painted(const QStyle& Style, const O& Option, double Ratio) {
  QImage surface(qRound(kItemSize.width() * Ratio), qRound(kItemSize.height() * Ratio), QImage::Format_RGB32);
  surface.setDevicePixelRatio(Ratio);
  surface.fill(Qt::black);
  QPainter painter(&surface);
  Style.drawControl(QStyle::CE_MenuItem, &Option, &painter, nullptr);
  painter.end();
  return surface;
}

// The image column's device pixels, and the rest of the item.
QRect ColumnPart(bool RightToLeft, double Ratio) {
  const int width = qRound(kColumnWidth * Ratio);
  const int height = qRound(kItemSize.height() * Ratio);
  const int full = qRound(kItemSize.width() * Ratio);
  return RightToLeft ? QRect(full - width, 0, width, height) : QRect(0, 0, width, height);
}
QRect TextPart(bool RightToLeft, double Ratio) {
  const QRect column = ColumnPart(RightToLeft, Ratio);
  const int full = qRound(kItemSize.width() * Ratio);
  return RightToLeft ? QRect(0, 0, full - column.width(), column.height())
                     : QRect(column.width(), 0, full - column.width(), column.height());
}

// What differs from the column's own colour in Column of Shown, within the
// selection frame's reach from its edges.
struct TMark {
  QRect Box;  // empty for none
  QRgb Centre = 0, Corner = 0, Background = 0;
};
TMark MarkIn(const QImage& Shown, QRect Column) {
  const int frame = qRound(3 * Shown.devicePixelRatio());
  Column.adjust(frame, frame, -frame, -frame);
  TMark mark;
  mark.Background = Shown.pixel(Column.topLeft());
  for (int y = Column.top(); y <= Column.bottom(); ++y)
    for (int x = Column.left(); x <= Column.right(); ++x)
      if (Shown.pixel(x, y) != mark.Background) mark.Box |= QRect(x, y, 1, 1);
  if (mark.Box.isEmpty()) return mark;
  mark.Centre = Shown.pixel(mark.Box.center());
  mark.Corner = Shown.pixel(mark.Box.topLeft());
  return mark;
}

// How far Colour lies from From toward To, in grey levels: 0 at From, 1 at To.
double WayToward(QRgb Colour, QRgb From, QRgb To) {
  return double(qGray(Colour) - qGray(From)) / (qGray(To) - qGray(From));
}

// A light outline: a good part of the way from what lies under it toward the glyph's colour, not all of it.
void ExpectLight(QRgb Colour, QRgb Under, QRgb Glyph) {
  const double way = WayToward(Colour, Under, Glyph);
  EXPECT_GT(way, 0.25) << QColor(Colour).name().toStdString();
  EXPECT_LT(way, 0.75) << QColor(Colour).name().toStdString();
}

TEST(StyleChoiceMarks, CommandsTogglesAndChoicesDifferInTheImageColumnOnly) {
  const auto style = menushots::DefaultStyle();
  for (const double ratio : {1.0, 2.0}) {
    for (const bool rightToLeft : {false, true}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << (rightToLeft ? " right-to-left" : " left-to-right"));
      std::vector<QImage> columns;
      std::optional<QImage> text;
      for (const TKind& kind : kKinds) {
        const QImage shown = Painted(*style, ItemOption(kind, rightToLeft, false), ratio);
        for (size_t other = 0; other < columns.size(); ++other)
          EXPECT_NE(shown.copy(ColumnPart(rightToLeft, ratio)), columns[other])
              << kind.Name << " looks like " << kKinds[other].Name;
        columns.push_back(shown.copy(ColumnPart(rightToLeft, ratio)));
        const QImage caption = shown.copy(TextPart(rightToLeft, ratio));
        if (text) EXPECT_EQ(caption, *text) << kind.Name << ": a mark reaches past the image column";
        text = caption;
      }
    }
  }
}

// The shapes: a bullet as dark as the caption, round; a light empty box; a light empty circle.
TEST(StyleChoiceMarks, BulletIsRoundInTheGlyphsColourAndEmptyMarksAreLightOutlines) {
  const auto style = menushots::DefaultStyle();
  const QPalette palette = QApplication::palette("QMenu");
  struct TCase {
    TKind Kind;
    bool Selected;
    QColor Glyph;  // the caption's colour
    bool Filled, Round;
  };
  const TCase cases[] = {
      {kKinds[4], false, palette.color(QPalette::Text), true, true},
      {kKinds[4], true, palette.color(QPalette::HighlightedText), true, true},
      {kKinds[1], false, palette.color(QPalette::Text), false, false},
      {kKinds[3], false, palette.color(QPalette::Text), false, true},
      {kKinds[3], true, palette.color(QPalette::HighlightedText), false, true},
  };
  for (const double ratio : {1.0, 2.0}) {
    for (const bool rightToLeft : {false, true}) {
      for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Kind.Name << (c.Selected ? " selected" : "") << " at ratio " << ratio
                                        << (rightToLeft ? " right-to-left" : ""));
        const QImage shown = Painted(*style, ItemOption(c.Kind, rightToLeft, c.Selected), ratio);
        const TMark mark = MarkIn(shown, ColumnPart(rightToLeft, ratio));
        ASSERT_FALSE(mark.Box.isEmpty());
        EXPECT_NEAR(mark.Box.width(), 7 * ratio, 1);
        EXPECT_NEAR(mark.Box.height(), 7 * ratio, 1);
        const QRgb glyph = c.Glyph.rgb();
        if (c.Filled) EXPECT_EQ(QColor(mark.Centre), c.Glyph);
        else EXPECT_EQ(mark.Centre, mark.Background) << "an empty mark is hollow";
        if (!c.Filled) ExpectLight(shown.pixel(mark.Box.left(), mark.Box.center().y()), mark.Background, glyph);
        if (c.Round) EXPECT_LT(WayToward(mark.Corner, mark.Background, glyph), 0.25) << "a round mark has no corners";
        else ExpectLight(mark.Corner, mark.Background, glyph);
      }
    }
  }
}

// Qt tells the style which actions are choices: those of an exclusive action group.
TEST(StyleChoiceMarks, ExclusiveActionGroupsChoicesGetBulletsInAMenu) {
  const auto style = menushots::DefaultStyle();
  QMenu menu;
  menu.setStyle(style.get());
  QActionGroup modes(&menu);
  QAction* first = menu.addAction("&Icons");
  QAction* second = menu.addAction("&Details");
  for (QAction* action : {first, second}) {
    action->setCheckable(true);
    modes.addAction(action);
  }
  second->setChecked(true);
  QAction* toggle = menu.addAction("Show &hidden files");
  toggle->setCheckable(true);
  const QImage shown = menushots::Shown(menu);
  const QColor text = QApplication::palette("QMenu").color(QPalette::Text);
  const auto markOf = [&](QAction* Action) {
    const QRect item = menu.actionGeometry(Action);
    return MarkIn(shown, QRect(item.topLeft(), QSize(kColumnWidth, item.height())));
  };
  const TMark chosen = markOf(second);
  EXPECT_EQ(QColor(chosen.Centre), text);
  EXPECT_NE(QColor(chosen.Corner), text);
  const TMark unchosen = markOf(first);
  EXPECT_EQ(unchosen.Centre, unchosen.Background);
  const TMark unchecked = markOf(toggle);
  EXPECT_EQ(unchecked.Centre, unchecked.Background);
  EXPECT_NE(unchecked.Corner, unchosen.Corner) << "an unchecked toggle's box has corners, a choice's circle none";
}

}  // namespace
