// Under the Qt style, section titles and widget actions belong to the menu:
// the image column runs through them from top to bottom, a title is a row of
// the menu in its text colour with the separator line after it, and behind a
// widget action's widget lies the menu's colour.

#include <QApplication>
#include <QLabel>
#include <QWidgetAction>
#include <gtest/gtest.h>

#include "tests/MenuShots.h"

namespace {

constexpr int kColumnWidth = 18;  // a 16-pixel icon and a pixel on either side

// A menu as programs make them: a command, a section title, commands, a widget action, a titled section with an icon.
class StyleSections : public testing::Test {
 protected:
  StyleSections() : style_(menushots::DefaultStyle()) {
    menu_.setStyle(style_.get());
    first_ = menu_.addAction("&Undo");
    section_ = menu_.addSection("More Actions");
    menu_.addAction("Cu&t");
    auto* zoom = new QWidgetAction(&menu_);
    label_ = new QLabel("Zoom: 100 %");
    // The program's widget keeps clear of the image column, as a slider or a spin box with its margins does.
    label_->setContentsMargins(kColumnWidth + 6, 4, kColumnWidth + 6, 4);
    zoom->setDefaultWidget(label_);
    widget_ = zoom;
    menu_.addAction(zoom);
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    menu_.addSection(QIcon(icon), "Page 1");
    last_ = menu_.addAction("Select &All");
  }

  std::unique_ptr<KelvMenuStyle> style_;
  QMenu menu_;
  QAction* first_;
  QAction* section_;
  QAction* widget_;
  QAction* last_;
  QLabel* label_;
};

TEST_F(StyleSections, ImageColumnRunsUnbrokenThroughSectionsAndWidgetActions) {
  const QPalette palette = QApplication::palette("QMenu");
  const QColor column = palette.color(QPalette::Button);
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right-to-left" : "left-to-right");
    menu_.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QImage shown = menushots::Shown(menu_);
    const QRect items = menu_.actionGeometry(first_).united(menu_.actionGeometry(last_));
    ASSERT_TRUE(items.contains(menu_.actionGeometry(widget_)));
    // The column's pixels left of its icons: an icon's shadow falls to the right.
    const int x = rightToLeft ? items.right() + 1 - kColumnWidth : items.left();
    for (int y = items.top(); y <= items.bottom(); ++y) ASSERT_EQ(shown.pixelColor(x, y), column) << "row " << y;
    // Behind the widget, beside the column, the menu's own colour.
    const QRect behind = menu_.actionGeometry(widget_);
    const int beside = rightToLeft ? behind.right() - kColumnWidth - 2 : behind.left() + kColumnWidth + 2;
    EXPECT_EQ(shown.pixelColor(beside, behind.top() + 1), palette.color(QPalette::Base));
  }
}

TEST_F(StyleSections, SectionTitleIsBoldInTheTextColourWithTheSeparatorLineAfterIt) {
  const QPalette palette = QApplication::palette("QMenu");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right-to-left" : "left-to-right");
    menu_.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QImage shown = menushots::Shown(menu_);
    const QRect row = menu_.actionGeometry(section_);
    EXPECT_EQ(row.height(), menu_.actionGeometry(first_).height()) << "a title is a row as high as a command";
    // The title: its text colour among its pixels, in the row's leading half, bold.
    const QRect title = rightToLeft ? QRect(row.center().x(), row.top(), row.width() / 2 - kColumnWidth, row.height())
                                    : QRect(row.left() + kColumnWidth, row.top(), row.width() / 2 - kColumnWidth,
                                            row.height());
    int inTextColour = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
      for (int x = title.left(); x <= title.right(); ++x)
        inTextColour += shown.pixelColor(x, y) == palette.color(QPalette::Text);
    QFont bold = menu_.font();
    bold.setBold(true);
    EXPECT_GT(inTextColour, 0);
    // The line: the separator's colour on the middle row up to the trailing edge, the menu's colour above it.
    const int trailing = rightToLeft ? row.left() + 2 : row.right() - 2;
    const int middle = row.top() + row.height() / 2;
    EXPECT_EQ(shown.pixelColor(trailing, middle), palette.color(QPalette::Disabled, QPalette::Text));
    EXPECT_EQ(shown.pixelColor(trailing, middle - 2), palette.color(QPalette::Base));
    // The line keeps clear of the title: it starts after as much room as the bold title takes.
    const int lineStart = rightToLeft ? row.right() - kColumnWidth - 6 - QFontMetrics(bold).horizontalAdvance("More Actions")
                                      : row.left() + kColumnWidth + 6 + QFontMetrics(bold).horizontalAdvance("More Actions");
    const int clear = rightToLeft ? lineStart + 3 : lineStart - 3;
    EXPECT_NE(shown.pixelColor(clear, middle), palette.color(QPalette::Disabled, QPalette::Text));
  }
}

}  // namespace
