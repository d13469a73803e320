// The sizes of items under the Qt style: an item measured again, whatever
// was measured between, takes the size it takes when first measured, in the
// fonts of the moment.

#include <QFile>
#include <QFontDatabase>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"

namespace {

// Both tests hold one style for their whole length and compare its sizes with those of a style
// built for a single measurement, which has measured nothing before. A case is a name and a
// function that edits a common option; OptionOf builds the option, and SizeOf asks the style for
// its size. The first test varies items and fonts between two measurements of the same item, the
// second varies the application's fonts. No expected size is written down, so the checks don't
// depend on the metrics of the machine's fonts.
constexpr int kIconSize = 16;

// The settings come from a newly made TKelvMenu, and the base style is named, so that the
// desktop's own style doesn't decide the sizes.
std::unique_ptr<KelvMenuStyle> DefaultStyle() {
  return std::make_unique<KelvMenuStyle>(StyleSettingsOf(TOwned<TKelvMenu>(new TKelvMenu(nullptr))),
                                         QStyleFactory::create("Fusion"));
}

QIcon SquareIcon() {
  QPixmap picture(kIconSize, kIconSize);
  picture.fill(Qt::darkCyan);
  return QIcon(picture);
}

// The size is set in pixels rather than points, so the screen's resolution in dots per inch
// doesn't scale it.
QFont PixelFont(const char* Family, int Pixels, bool Bold = false) {
  QFont font(QString::fromLatin1(Family));
  font.setPixelSize(Pixels);
  font.setBold(Bold);
  return font;
}

// Type comes last with a default, so a case for a menu's item can leave it out and only the menu
// bar's item names another.
struct TItemCase {
  const char* Name;
  std::function<void(QStyleOptionMenuItem&)> Set;
  QStyle::ContentsType Type = QStyle::CT_MenuItem;
};

// Set runs after the defaults are in place, so a case states only what differs and can override
// any of them, the caption included.
QStyleOptionMenuItem OptionOf(const TItemCase& Case, const QFont& Font) {
  QStyleOptionMenuItem option;
  option.text = QStringLiteral("&Open");
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.state = QStyle::State_Enabled;
  option.maxIconWidth = kIconSize;
  option.font = Font;
  Case.Set(option);
  return option;
}

// The contents size is an invalid QSize and the widget is null, so whatever distinguishes two
// calls on one style must come from the option or the type.
QSize SizeOf(const QStyle& Style, const TItemCase& Case, const QFont& Font) {
  const QStyleOptionMenuItem option = OptionOf(Case, Font);
  return Style.sizeFromContents(Case.Type, &option, QSize(), nullptr);
}

// Items that differ in one attribute each, so that each has a size of its own.
std::vector<TItemCase> ItemCases() {
  return {
      {"plain", [](QStyleOptionMenuItem&) {}},
      {"with a shortcut", [](QStyleOptionMenuItem& O) { O.text = QStringLiteral("&Open\tCtrl+Shift+O"); }},
      {"another shortcut", [](QStyleOptionMenuItem& O) { O.text = QStringLiteral("&Open\tF3"); }},
      {"another caption", [](QStyleOptionMenuItem& O) { O.text = QStringLiteral("Open &Recent Files"); }},
      {"with an icon", [](QStyleOptionMenuItem& O) { O.icon = SquareIcon(); }},
      {"a toggle, on", [](QStyleOptionMenuItem& O) {
         O.checkType = QStyleOptionMenuItem::NonExclusive;
         O.checked = true;
       }},
      {"a choice", [](QStyleOptionMenuItem& O) { O.checkType = QStyleOptionMenuItem::Exclusive; }},
      {"opening a submenu", [](QStyleOptionMenuItem& O) { O.menuItemType = QStyleOptionMenuItem::SubMenu; }},
      {"the default", [](QStyleOptionMenuItem& O) { O.menuItemType = QStyleOptionMenuItem::DefaultItem; }},
      {"disabled", [](QStyleOptionMenuItem& O) { O.state = QStyle::State_None; }},
      {"right to left", [](QStyleOptionMenuItem& O) { O.direction = Qt::RightToLeft; }},
      {"a separator", [](QStyleOptionMenuItem& O) {
         O.menuItemType = QStyleOptionMenuItem::Separator;
         // OptionOf has already put "&Open" here; left in, the text would make this a titled
         // separator like the next case.
         O.text.clear();
       }},
      {"a section title", [](QStyleOptionMenuItem& O) {
         O.menuItemType = QStyleOptionMenuItem::Separator;
         O.text = QStringLiteral("Recent");
       }},
      {"a caption longer than any kept", [](QStyleOptionMenuItem& O) { O.text = QString(300, u'W'); }},
      {"a bar's item", [](QStyleOptionMenuItem&) {}, QStyle::CT_MenuBarItem},
  };
}

// Each round measures 15 items in 3 fonts, so 44 other measurements lie between the first and
// second time the shared style meets an item in a font.
TEST(KelvMenuStyleSizes, ItemMeasuredAgainTakesItsFirstSizeWhateverWasMeasuredBetween) {
  const std::vector<TItemCase> cases = ItemCases();
  const QFont fonts[] = {PixelFont("Sans Serif", 12), PixelFont("Sans Serif", 17, true), PixelFont("Serif", 14)};
  const auto shared = DefaultStyle();
  for (int round = 0; round < 2; ++round)
    for (const QFont& font : fonts)
      for (const TItemCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Name << " in " << font.toString().toStdString() << ", round " << round);
        // The right-hand style is built anew for every comparison; reusing one would give it a
        // history too.
        EXPECT_EQ(SizeOf(*shared, c, font), SizeOf(*DefaultStyle(), c, font));
      }
}

// Tahoma is not installed for the style (which registers no faces of its own)
// until the test adds it: an item measured in it before measures anew after.
TEST(KelvMenuStyleSizes, ItemMeasuredAgainAfterTheInstalledFontsChangeTakesTheirSize) {
  const QString tahoma = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
  if (!QFile::exists(tahoma)) GTEST_SKIP() << "Debian's fonts-wine is not installed";
  if (QT_VERSION_MAJOR < 6)
    GTEST_SKIP() << "Qt 5 goes on matching a family to the face it fell back to before the family was added";
  const TItemCase item{"a caption", [](QStyleOptionMenuItem& O) { O.text = QStringLiteral("&Wide Window Captions"); }};
  const QFont font = PixelFont("Tahoma", 13);
  const auto style = DefaultStyle();
  // This must come before the font is added: it makes the long-lived style measure the item in the
  // fallback face first.
  const QSize before = SizeOf(*style, item, font);
  const int added = QFontDatabase::addApplicationFont(tahoma);
  // Qt returns -1 when it can't load the font; otherwise the value is the id that the removal
  // below needs.
  ASSERT_NE(added, -1);
  const QSize installed = SizeOf(*DefaultStyle(), item, font);
  // If both faces gave the same size, the next check would pass even for a style that kept its old
  // size.
  ASSERT_NE(installed, before) << "the face added changes the caption's width";
  EXPECT_EQ(SizeOf(*style, item, font), installed);
  QFontDatabase::removeApplicationFont(added);
  EXPECT_EQ(SizeOf(*style, item, font), SizeOf(*DefaultStyle(), item, font)) << "and once it is removed";
}

}  // namespace
