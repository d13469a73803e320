// The Qt style's colours on a real desktop: with the default settings every
// colour comes from the program's palette, light or dark, and follows it
// when it changes; a named scheme keeps its table.

#include <QApplication>
#include <QMenuBar>
#include <QPalette>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "component/KelvMenu3.h"
#include "qtstyle/PaletteScheme.h"
#include "tests/MenuShots.h"
#include "vcl/QtBridge.h"

namespace {

// Accessible text is at least this far from what lies under it.
constexpr double kReadableContrast = 4.5;
// The image column is to be seen beside the menu.
constexpr double kDistinctColumnContrast = 1.1;

// A palette from the colours a desktop's colour scheme gives (as KDE hands them to programs).
struct TPaletteColours {
  const char* Name;
  const char *Window, *WindowText, *Base, *Text, *Button, *ButtonText, *Mid, *Shadow, *Highlight, *HighlightedText;
  const char *DisabledText, *DisabledWindowText;
};

QPalette PaletteOf(const TPaletteColours& C) {
  QPalette palette(QColor(C.Button), QColor(C.Window));
  const std::map<QPalette::ColorRole, const char*> active{
      {QPalette::Window, C.Window},     {QPalette::WindowText, C.WindowText}, {QPalette::Base, C.Base},
      {QPalette::Text, C.Text},         {QPalette::Button, C.Button},         {QPalette::ButtonText, C.ButtonText},
      {QPalette::Mid, C.Mid},           {QPalette::Shadow, C.Shadow},         {QPalette::Highlight, C.Highlight},
      {QPalette::HighlightedText, C.HighlightedText}};
  for (const auto& [role, colour] : active)
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
      palette.setColor(group, role, QColor(colour));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(C.DisabledText));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(C.DisabledWindowText));
  return palette;
}

// Fusion's own palette, and those KDE gives programs for Breeze, Breeze Dark and a dark high-contrast scheme.
const TPaletteColours kBreeze{"Breeze",  "#eff0f1", "#232629", "#ffffff", "#232629", "#fcfcfc", "#232629",
                              "#c4c8cc", "#474a4c", "#3daee9", "#ffffff", "#aaabac", "#a0a1a3"};
const TPaletteColours kBreezeDark{"Breeze Dark", "#2a2e32", "#fcfcfc", "#1b1e20", "#fcfcfc", "#31363b", "#fcfcfc",
                                  "#25292c",     "#121415", "#3daee9", "#fcfcfc", "#656768", "#6e7173"};
const TPaletteColours kHighContrastDark{"dark high contrast", "#000000", "#ffffff", "#000000", "#ffffff", "#000000",
                                        "#ffffff",            "#000000", "#000000", "#ffff00", "#000000", "#a0a0a0",
                                        "#a0a0a0"};
// A program that sets its own light theme's window and text colours and keeps the desktop's dark base
// (Fusion's etched disabled text stands out on that base, but no caption is read there).
const TPaletteColours kOwnTextOverDarkBase{"own text over a dark base", "#efefef", "#000000", "#1b1e20", "#000000",
                                           "#efefef", "#000000", "#a0a0a0", "#000000", "#3daee9", "#ffffff",
                                           "#808080", "#808080"};

std::vector<std::pair<std::string, QPalette>> Palettes() {
  return {{"Fusion", std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->standardPalette()},
          {kBreeze.Name, PaletteOf(kBreeze)},
          {kBreezeDark.Name, PaletteOf(kBreezeDark)},
          {kHighContrastDark.Name, PaletteOf(kHighContrastDark)}};
}

// How far the colour of the pixel at the start of Row reaches toward its end.
int RunLength(const QImage& Shown, int Left, int Right, int Y) {
  const QRgb first = Shown.pixel(Left, Y);
  int x = Left;
  while (x <= Right && Shown.pixel(x, Y) == first) ++x;
  return x - Left;
}

// The contrast of what is drawn in Area against what lies under it (the colour at Under):
// the pixel of Area that stands out most, as a glyph's stem does.
double ContrastIn(const QImage& Shown, const QRect& Area, QPoint Under) {
  const QColor under = Shown.pixelColor(Under);
  double most = 1;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x) most = std::max(most, ContrastRatio(Shown.pixelColor(x, y), under));
  return most;
}

// An item's caption, in its leading half past the image column (whatever a
// style puts there), and its shortcut, in its trailing half.
struct TItemContrast {
  double Caption, ShortCut;
};

TItemContrast ItemContrast(const QImage& Shown, const QRect& Item) {
  const int column = RunLength(Shown, Item.left(), Item.right(), Item.center().y());
  const QPoint under(Item.right() - 2, Item.top() + 2);
  const int middle = Item.center().x();
  const QRect caption(QPoint(Item.left() + column, Item.top() + 1), QPoint(middle, Item.bottom() - 1));
  const QRect shortCut(QPoint(middle, Item.top() + 1), QPoint(Item.right() - 3, Item.bottom() - 1));
  return {ContrastIn(Shown, caption, under), ContrastIn(Shown, shortCut, under)};
}

// One menu of an enabled, a selected and a disabled item with captions and
// shortcuts. Palettes are the program's, as a desktop gives them.
class StylePalette : public testing::Test {
 protected:
  StylePalette() : program_palette_(QApplication::palette()) {
    open_ = menu_.addAction("&Open\tCtrl+O");
    selected_ = menu_.addAction("&Save\tCtrl+S");
    disabled_ = menu_.addAction("&Print\tCtrl+P");
    disabled_->setEnabled(false);
    menu_.addAction("A caption long enough to keep the shortcuts apart");
  }

  struct TContrasts {
    TItemContrast Enabled, Selected, Disabled;
  };
  ~StylePalette() override { UsePalette(program_palette_); }

  // The program gets Palette, and its widgets get it through the event loop, as from a desktop.
  static void UsePalette(const QPalette& Palette) {
    QApplication::setPalette(Palette);
    QCoreApplication::processEvents();
  }

  TContrasts Contrasts(QStyle& Style, const QPalette& Palette) {
    menu_.setStyle(&Style);
    UsePalette(Palette);
    const QImage plain = menushots::Shown(menu_);
    const QImage selected = menushots::Shown(menu_, selected_);
    return {ItemContrast(plain, menu_.actionGeometry(open_)), ItemContrast(selected, menu_.actionGeometry(selected_)),
            ItemContrast(plain, menu_.actionGeometry(disabled_))};
  }

  // The menu's colour and its image column's, beside the first item.
  struct TMenuColours {
    QColor Menu, Column;
  };
  TMenuColours Colours(QStyle& Style) {
    menu_.setStyle(&Style);
    const QImage shown = menushots::Shown(menu_);
    const QRect item = menu_.actionGeometry(open_);
    return {shown.pixelColor(item.right() - 2, item.top() + 2), shown.pixelColor(item.left() + 1, item.center().y())};
  }

  const QPalette program_palette_;
  QMenu menu_;
  QAction* open_;
  QAction* selected_;
  QAction* disabled_;
};

TEST_F(StylePalette, EveryCaptionIsReadableAndNoneLessThanUnderFusionInTheSamePalette) {
  const auto style = menushots::DefaultStyle();
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  for (const auto& [name, palette] : Palettes()) {
    SCOPED_TRACE(name);
    const TContrasts ours = Contrasts(*style, palette);
    const TContrasts fusions = Contrasts(*fusion, palette);
    EXPECT_GE(ours.Enabled.Caption, kReadableContrast);
    EXPECT_GE(ours.Enabled.ShortCut, kReadableContrast);
    EXPECT_GE(ours.Selected.Caption, fusions.Selected.Caption );
    EXPECT_GE(ours.Selected.ShortCut, fusions.Selected.ShortCut );
    EXPECT_GE(ours.Disabled.Caption, fusions.Disabled.Caption );
    EXPECT_GE(ours.Disabled.ShortCut, fusions.Disabled.ShortCut );
  }
}


TEST_F(StylePalette, ImageColumnStandsOutFromTheMenuInEveryPalette) {
  const auto style = menushots::DefaultStyle();
  for (const auto& [name, palette] : Palettes()) {
    SCOPED_TRACE(name);
    UsePalette(palette);
    const TMenuColours shown = Colours(*style);
    EXPECT_EQ(shown.Menu, palette.color(QPalette::Base));
    EXPECT_GE(ContrastRatio(shown.Column, shown.Menu), kDistinctColumnContrast)
        << shown.Column.name().toStdString() << " beside " << shown.Menu.name().toStdString();
  }
}

TEST_F(StylePalette, ProgramsOwnTextOverTheDesktopsBaseLiesOnTheWindowColour) {
  const auto style = menushots::DefaultStyle();
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  const QPalette palette = PaletteOf(kOwnTextOverDarkBase);
  const TContrasts ours = Contrasts(*style, palette);
  const TContrasts fusions = Contrasts(*fusion, palette);
  EXPECT_GE(ours.Enabled.Caption, kReadableContrast);
  EXPECT_GE(ours.Enabled.ShortCut, kReadableContrast);
  EXPECT_GE(ours.Selected.Caption, fusions.Selected.Caption);
  const TMenuColours shown = Colours(*style);
  EXPECT_EQ(shown.Menu, palette.color(QPalette::Window));
  EXPECT_GE(ContrastRatio(shown.Column, shown.Menu), kDistinctColumnContrast)
      << shown.Column.name().toStdString() << " beside " << shown.Menu.name().toStdString();
}

// A desktop that changes its colour scheme sends programs a new palette.
TEST_F(StylePalette, PaletteChangedWhileTheProgramRunsIsPaintedNext) {
  const auto style = menushots::DefaultStyle();
  const QPalette light = PaletteOf(kBreeze);
  const QPalette dark = PaletteOf(kBreezeDark);
  for (const QPalette& palette : {light, dark, light}) {
    UsePalette(palette);
    EXPECT_EQ(Colours(*style).Menu, palette.color(QPalette::Base));
    EXPECT_GE(Contrasts(*style, palette).Enabled.Caption, kReadableContrast);
  }
}

// Under Breeze Dark, settings that name a scheme or colours of their own keep them.
TEST_F(StylePalette, NamedSchemeAndOwnColoursKeepThemWhateverThePalette) {
  UsePalette(PaletteOf(kBreezeDark));
  struct TCase {
    const char* Name;
    void (*Set)(TKelvMenu&);
  };
  const TCase cases[] = {
      {"csOrange", [](TKelvMenu& Painter) { Painter.SetColorScheme(csOrange); }},
      {"csBlack", [](TKelvMenu& Painter) { Painter.SetColorScheme(csBlack); }},
      {"own colours", [](TKelvMenu& Painter) {
         Painter.SetBackColor(RGB(0x20, 0x40, 0x60));
         Painter.SetImageBackColor(RGB(0x60, 0x40, 0x20));
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOwned<TKelvMenu> painter(new TKelvMenu(nullptr));
    c.Set(*painter);
    const QColor menu = ToQColor(painter->BackColor());
    const QColor column = ToQColor(painter->ImageBackColor());
    KelvMenuStyle style(StyleSettingsOf(std::move(painter)), nullptr);
    const TMenuColours shown = Colours(style);
    EXPECT_EQ(shown.Menu, menu);
    EXPECT_EQ(shown.Column, column);
  }
}

// A bar lies on the window colour with its items in the window text colour.
TEST_F(StylePalette, MenuBarIsTheWindowsColourWithReadableItems) {
  const auto style = menushots::DefaultStyle();
  for (const auto& [name, palette] : Palettes()) {
    SCOPED_TRACE(name);
    UsePalette(palette);
    QMenuBar bar;
    bar.setStyle(style.get());
    QAction* file = bar.addMenu("&File")->menuAction();
    bar.resize(bar.sizeHint().width() + 40, bar.sizeHint().height());
    const QImage shown = bar.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor window = palette.color(QPalette::Window);
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, 1), window) << "beside the items";
    const QRect item = bar.actionGeometry(file);
    EXPECT_GE(ContrastIn(shown, item.adjusted(1, 1, -1, -1), QPoint(item.left() + 1, item.top() + 1)), kReadableContrast);
  }
}

// The colours found once for a palette are found again for every palette that
// is not a copy of it, however it came to differ: Qt hands a menu's items
// copies of one palette, and a program changes its palettes in place.
TEST(PaletteColorsOnce, EveryChangeOfThePaletteIsPaintedInItsNewColours) {
  struct TCase {
    const char* Name;
    void (*Change)(QPalette&);
  };
  const TCase cases[] = {
      {"the base colour set in place", [](QPalette& P) { P.setColor(QPalette::Active, QPalette::Base, Qt::darkBlue); }},
      {"the disabled text", [](QPalette& P) { P.setColor(QPalette::Disabled, QPalette::Text, Qt::red); }},
      {"the button's brush", [](QPalette& P) { P.setBrush(QPalette::Active, QPalette::Button, QBrush(Qt::green)); }},
      {"the window colour of every group", [](QPalette& P) { P.setColor(QPalette::Window, Qt::yellow); }},
      {"another palette assigned", [](QPalette& P) { P = PaletteOf(kBreezeDark); }},
      {"another palette resolved into it", [](QPalette& P) { P = PaletteOf(kHighContrastDark).resolve(P); }},
  };
  for (const TCase& c : cases)
    for (bool menuBarItem : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.Name << (menuBarItem ? ", a bar's item" : ""));
      TPaletteColorsOnce once;
      QPalette palette = PaletteOf(kBreeze);
      const TPaletteColors before = once.Of(palette, menuBarItem);
      EXPECT_EQ(once.Of(QPalette(palette), menuBarItem), before) << "a copy";
      c.Change(palette);
      ASSERT_NE(PaletteColors(palette, menuBarItem), before) << "the change shows in the colours";
      EXPECT_EQ(once.Of(palette, menuBarItem), PaletteColors(palette, menuBarItem));
    }
}

TEST(PaletteContrast, RatiosOfTheAccessibilityGuidelines) {
  struct TCase {
    const char *A, *B;
    double Ratio;
  };
  const TCase cases[] = {{"#000000", "#ffffff", 21}, {"#ffffff", "#ffffff", 1}, {"#767676", "#ffffff", 4.54},
                         {"#ffffff", "#767676", 4.54}, {"#3daee9", "#ffffff", 2.49}};
  for (const TCase& c : cases) EXPECT_NEAR(ContrastRatio(QColor(c.A), QColor(c.B)), c.Ratio, 0.01) << c.A << " " << c.B;
}

}  // namespace
