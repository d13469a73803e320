// Menus under the style that a program's style sheet styles in part: what the
// sheet styles is the sheet's, the rest stays the style's, with no separator
// turned into a band and no colour of the sheet lost.

#include <QApplication>
#include <QMenu>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"
#include "vcl/QtBridge.h"

namespace {

// The style over Fusion in the scheme whose colours are the system's, so that
// a palette's colours are the menu's.
class StyleSheetMenus : public testing::Test {
 protected:
  StyleSheetMenus() {
    TStyleSettings settings = DefaultStyleSettings();
    settings.Painter->SetColorScheme(csWindows);
    style_ = std::make_unique<KelvMenuStyle>(std::move(settings), QStyleFactory::create(QStringLiteral("Fusion")));
    fusion_.reset(QStyleFactory::create(QStringLiteral("Fusion")));
  }

  // Open, a separator and Quit under Style with Sheet, as they show on screen.
  static QImage Shown(QMenu& Menu, QStyle* Style, const QString& Sheet) {
    Menu.setStyle(Style);
    Menu.setStyleSheet(Sheet);
    Menu.addAction(QStringLiteral("&Open"));
    Menu.addSeparator();
    Menu.addAction(QStringLiteral("&Quit"));
    Menu.popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&Menu));
    return Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  QColor ImageColumn() const { return ToQColor(TKelvMenu(nullptr).ImageBackColor()); }

  std::unique_ptr<KelvMenuStyle> style_;
  std::unique_ptr<QStyle> fusion_;
};

int PixelsOf(const QImage& Picture, const QRect& Area, QColor Colour) {
  int count = 0;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) count += Picture.pixelColor(x, y) == Colour;
  return count;
}

TEST_F(StyleSheetMenus, SheetThatSetsOnlyTextColourAndFontGivesBoth) {
  const QColor sheetColour(0xc0, 0, 0);
  QMenu plain;
  Shown(plain, style_.get(), QString());
  QMenu sheeted;
  const QImage shown = Shown(sheeted, style_.get(), QStringLiteral("QMenu { color: #c00000; font: bold 15px; }"));
  const QRect open = sheeted.actionGeometry(sheeted.actions().at(0));
  EXPECT_GT(open.height(), plain.actionGeometry(plain.actions().at(0)).height()) << "the sheet's font";
  EXPECT_GT(PixelsOf(shown, open, sheetColour), 10) << "the sheet's colour";
  // What the sheet does not style is the style's: the image column.
  EXPECT_EQ(shown.pixelColor(open.left() + 1, open.center().y()), ImageColumn());
}

// A sheet that styles a menu's items paints them itself: the separators
// between them are the base style's, as high as under Fusion with the same
// sheet, not rows of this style's with a piece of its image column. A sheet
// that leaves the items to the style leaves it the separators too.
TEST_F(StyleSheetMenus, SeparatorsAreTheStylesOnlyWhereTheItemsAre) {
  struct TCase {
    const char* Sheet;
    bool ItemsOurs;
  };
  const TCase cases[] = {
      {"QMenu::item { padding: 2px 20px; }", false},
      {"QMenu { background: #ffffe0; }", false},
      {"QMenu::indicator { width: 13px; }", false},
      {"QPushButton { color: red; }", true},
      {"QMenu::item:selected { background: #3399ff; }", true},
  };
  QMenu unstyled;
  Shown(unstyled, style_.get(), QString());
  const int ourSeparator = unstyled.actionGeometry(unstyled.actions().at(1)).height();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sheet);
    const QString sheet = QString::fromLatin1(c.Sheet);
    QMenu underFusion;
    Shown(underFusion, fusion_.get(), sheet);
    QMenu menu;
    const QImage shown = Shown(menu, style_.get(), sheet);
    const QRect separator = menu.actionGeometry(menu.actions().at(1));
    const int fusionSeparator = underFusion.actionGeometry(underFusion.actions().at(1)).height();
    ASSERT_NE(fusionSeparator, ourSeparator);
    EXPECT_EQ(separator.height(), c.ItemsOurs ? ourSeparator : fusionSeparator);
    if (c.ItemsOurs)
      EXPECT_EQ(shown.pixelColor(separator.left() + 1, separator.center().y()), ImageColumn());
  }
}

TEST_F(StyleSheetMenus, SeparatorOfASheetThatPadsTheItemsIsNoBandOfTheImageColumn) {
  QMenu menu;
  const QImage shown = Shown(menu, style_.get(), QStringLiteral("QMenu::item { padding: 2px 20px; }"));
  EXPECT_EQ(PixelsOf(shown, menu.actionGeometry(menu.actions().at(1)), ImageColumn()), 0);
}

}  // namespace
