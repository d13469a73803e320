// The Qt style: settings read from a saved TKelvMenu, Qt's menu items shown to
// the painter as menu items, their pictures on screen, the base style and the
// plugin, and Qt's own menu behaviour under the style.

#include <QAbstractItemView>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "component/KelvMenu3.h"
#include "qtstyle/BaseStyle.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/QtMenuItem.h"
#include "qtstyle/ShownFontSize.h"
#include "qtstyle/StyleSettings.h"
#include "vcl/FontFaces.h"
#include "vcl/Forms.h"
#include "vcl/ImgList.h"
#include "vcl/MenuDecorations.h"
#include "vcl/qtcompat/FontDatabase.h"
#include "vcl/qtcompat/IconPixmap.h"
#include "vcl/qtcompat/StyleName.h"
#include "vcl/qtcompat/TranslationsPath.h"

namespace {

// Sets an environment variable for the length of a scope (nullptr unsets it).
class TEnvironment {
 public:
  TEnvironment(const char* Name, const char* Value) : name_(Name) {
    if (const char* old = std::getenv(Name)) old_ = old;
    Value ? setenv(Name, Value, 1) : unsetenv(Name);
  }
  ~TEnvironment() { old_.empty() ? unsetenv(name_) : setenv(name_, old_.c_str(), 1); }
  TEnvironment(const TEnvironment&) = delete;
  TEnvironment& operator=(const TEnvironment&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// ---------------------------------------------------------------------------
// Settings

std::string WriteFile(const QTemporaryDir& Dir, const std::string& Name, const std::string& Text) {
  const std::string path = Dir.filePath(QString::fromStdString(Name)).toStdString();
  std::ofstream(path, std::ios::binary) << Text;
  return path;
}

TEST(KelvMenuStyleSettings, FilesGiveTheirPainterOrDefaultsWithOneLineNamingFileAndLine) {
  struct TCase {
    const char* Name;
    const char* Text;  // nullptr: no such file
    TKelvMenuColorScheme Scheme;
    bool FontSet;
    const char* Told;  // what the one line says after the file's name, "" for nothing
  };
  const TCase cases[] = {
      {"missing.txt", nullptr, csWindows, false, ""},
      {"orange.txt", "object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\nend\n", csOrange, false, ""},
      {"font.txt", "object KelvMenu1: TKelvMenu\n  Font.Height = -15\n  Font.Name = 'DejaVu Sans'\nend\n", csWindows,
       true, ""},
      {"typo.txt", "object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\n  ShadowAlpha 9\nend\n", csWindows, false,
       "Line 3"},
      {"unknown.txt", "object KelvMenu1: TKelvMenu\n  Colour = 5\nend\n", csWindows, false, "Line 2"},
      {"form.txt", "object ImageList1: TImageList\nend\n", csWindows, false, "not a TKelvMenu"},
      {"empty.txt", "", csWindows, false, "Line 1"},
  };
  QTemporaryDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path =
        c.Text ? WriteFile(dir, c.Name, c.Text) : dir.filePath(QString::fromLatin1(c.Name)).toStdString();
    std::ostringstream told;
    const TStyleSettings settings = ReadStyleSettings(path, told);
    ASSERT_TRUE(settings.Painter);
    EXPECT_EQ(settings.Painter->ColorScheme(), c.Scheme);
    EXPECT_EQ(settings.FontSet, c.FontSet);
    if (*c.Told == '\0') {
      EXPECT_EQ(told.str(), "");
      continue;
    }
    const std::string line = told.str();
    EXPECT_EQ(line.find(path + ": "), line.find(':') + 2) << line;
    EXPECT_NE(line.find(c.Told), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  }
}

TEST(KelvMenuStyleSettings, WhatIsNoFileIsRefusedUnread) {
  QTemporaryDir dir;
  const std::string directory = dir.path().toStdString();
  const std::string fifo = dir.filePath("fifo").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string huge = WriteFile(dir, "huge.txt", std::string(kMaxSettingsBytes + 1, ' '));
  for (const std::string& path : {directory, fifo, huge}) {
    std::ostringstream told;
    EXPECT_EQ(ReadStyleSettings(path, told).Painter->ColorScheme(), csWindows);
    EXPECT_NE(told.str().find(path), std::string::npos) << told.str();
  }
}

TEST(KelvMenuStyleSettings, FileIsNamedByTheEnvironment) {
  struct TCase {
    const char* Settings;
    const char* ConfigHome;
    const char* Home;
    const char* Path;
  };
  const TCase cases[] = {
      {"/etc/menus.txt", "/cfg", "/home/a", "/etc/menus.txt"},
      {nullptr, "/cfg", "/home/a", "/cfg/kelvmenu/settings.txt"},
      {"", "", "/home/a", "/home/a/.config/kelvmenu/settings.txt"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const TCase& c : cases) {
    TEnvironment settings("KELVMENU_SETTINGS", c.Settings);
    TEnvironment config("XDG_CONFIG_HOME", c.ConfigHome);
    TEnvironment home("HOME", c.Home);
    EXPECT_EQ(StyleSettingsPath(), c.Path);
  }
}

// ---------------------------------------------------------------------------
// Qt's items as menu items

TEST(KelvMenuStyleItems, OptionBecomesTheItemsAttributes) {
  using O = QStyleOptionMenuItem;
  struct TCase {
    O::MenuItemType Type;
    O::CheckType Check;
    bool Checked;
    const char* Text;
    bool Painted;
    const char* Caption;
    bool ItemChecked, Radio, Default, SubMenu;
  };
  const TCase cases[] = {
      {O::Normal, O::NotCheckable, false, "&Open\tCtrl+O", true, "&Open", false, false, false, false},
      {O::Normal, O::NonExclusive, true, "&Wrap", true, "&Wrap", true, false, false, false},
      {O::Normal, O::Exclusive, false, "&Left", true, "&Left", false, true, false, false},
      {O::Normal, O::Exclusive, true, "&Right", true, "&Right", true, true, false, false},
      {O::DefaultItem, O::NotCheckable, false, "&Run", true, "&Run", false, false, true, false},
      {O::SubMenu, O::NotCheckable, false, "Re&open", true, "Re&open", false, false, false, true},
      {O::Separator, O::NotCheckable, false, "", true, "-", false, false, false, false},
      {O::Separator, O::NotCheckable, false, "Section", true, "Section", false, false, false, false},
      {O::Scroller, O::NotCheckable, false, "", false, "", false, false, false, false},
      {O::TearOff, O::NotCheckable, false, "", false, "", false, false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    O option;
    option.menuItemType = c.Type;
    option.checkType = c.Check;
    option.checked = c.Checked;
    option.text = QString::fromLatin1(c.Text);
    option.state = QStyle::State_Enabled;
    EXPECT_EQ(PaintsAsMenuItem(option), c.Painted);
    if (!c.Painted) continue;
    const TQtMenuItem item = DescribeMenuItem(option, false);
    EXPECT_EQ(item.Caption, c.Caption);
    EXPECT_EQ(item.Checked, c.ItemChecked);
    EXPECT_EQ(item.RadioItem, c.Radio);
    EXPECT_EQ(item.Default, c.Default);
    EXPECT_EQ(item.SubMenu, c.SubMenu);
  }
}

// ---------------------------------------------------------------------------
// Menus on screen

QIcon SolidIcon(QColor Colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Colour);
  return QIcon(pixmap);
}

// A menu under the style with the painter's defaults.
class KelvMenuStylePaint : public testing::Test {
 protected:
  KelvMenuStylePaint() : no_settings_("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt") {
    style_ = std::make_unique<KelvMenuStyle>(QStringLiteral("Fusion"));
    menu_.setStyle(style_.get());
  }
  ~KelvMenuStylePaint() override { menu_.hide(); }

  // The menu on screen, with Selected highlighted.
  QImage Shown(QAction* Selected = nullptr) {
    menu_.popup(QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu_));
    if (Selected) menu_.setActiveAction(Selected);
    return menu_.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  TEnvironment no_settings_;
  std::unique_ptr<KelvMenuStyle> style_;
  QMenu menu_;
};

// The style gives every drop-down and popup menu images of the base style's
// small icon size, icons or not; Images becomes such a list for Menu.
void GiveStyleImages(TMenu& Menu, TImageList& Images) {
  const int size = std::unique_ptr<QStyle>(QStyleFactory::create("Fusion"))->pixelMetric(QStyle::PM_SmallIconSize);
  Images.SetWidth(size);
  Images.SetHeight(size);
  Menu.SetImages(&Images);
}

// The picture the painter gives an item of that kind, painted directly.
QImage PaintersPicture(const QFont& Font, QSize Size, bool RightToLeft, const std::string& Caption, TShortCut Key,
                       bool Checked, bool Enabled, bool Selected) {
  TKelvMenu painter(nullptr);
  AssignShownFont(*painter.Font(), Font, FontDotsPerInch(nullptr));
  TPopupMenu menu(nullptr);
  TImageList images(nullptr);
  GiveStyleImages(menu, images);
  menu.SetBiDiMode(RightToLeft ? bdRightToLeft : bdLeftToRight);
  auto* item = new TMenuItem(&menu);
  menu.Items()->Add(item);
  item->SetCaption(Caption);
  item->SetShortCut(Key);
  item->SetChecked(Checked);
  item->SetEnabled(Enabled);
  TBitmap bitmap;
  bitmap.SetSize(Size.width(), Size.height());
  painter.DrawMenuItem(item, bitmap.Canvas(), Rect(0, 0, Size.width(), Size.height()), Selected);
  return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

TEST_F(KelvMenuStylePaint, EachItemIsThePaintersPictureOfIt) {
  struct TCase {
    const char* Text;
    QKeySequence Key;
    const char* Caption;
    TShortCut ShortCut;
    bool Checked, Enabled, Selected, RightToLeft;
  };
  const TCase cases[] = {
      {"&Open", QKeySequence(Qt::CTRL | Qt::Key_O), "&Open", scCtrl | 'O', false, true, false, false},
      {"&Save as", QKeySequence(), "&Save as", scNone, false, true, true, false},
      {"&Wrap", QKeySequence(), "&Wrap", scNone, true, true, false, false},
      {"&Print", QKeySequence(Qt::CTRL | Qt::Key_P), "&Print", scCtrl | 'P', false, false, false, false},
      {"-", QKeySequence(), "-", scNone, false, true, false, false},
      {"&Open", QKeySequence(Qt::CTRL | Qt::Key_O), "&Open", scCtrl | 'O', true, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Text);
    menu_.clear();
    menu_.setLayoutDirection(c.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    menu_.addAction("&First");  // Qt hides a separator at the top
    QAction* action = std::string(c.Text) == "-" ? menu_.addSeparator() : menu_.addAction(c.Text);
    action->setShortcut(c.Key);
    action->setCheckable(c.Checked);
    action->setChecked(c.Checked);
    action->setEnabled(c.Enabled);
    menu_.addAction("A much longer caption than the others");
    const QImage shown = Shown(c.Selected ? action : nullptr);
    const QRect place = menu_.actionGeometry(action);
    const QImage expected = PaintersPicture(menu_.font(), place.size(), c.RightToLeft, c.Caption, c.ShortCut,
                                            c.Checked, c.Enabled, c.Selected);
    EXPECT_EQ(shown.copy(place), expected);
    menu_.hide();
  }
}

// The width a menu shows an item with: the painter's, measured as the menu
// host measures an owner-drawn item (the preset in the menu's font, then the
// painter), with Qt's words for Key and the room beside them that the painter
// gives a shortcut, and the room for a check mark the menu adds.
int ShownWidth(const QFont& Font, const std::string& Caption, const QKeySequence& Key) {
  TKelvMenu painter(nullptr);
  AssignShownFont(*painter.Font(), Font, FontDotsPerInch(nullptr));
  TBitmap bitmap;
  AssignShownFont(*bitmap.Canvas()->Font(), Font, FontDotsPerInch(nullptr));
  TPopupMenu menu(nullptr);
  TImageList images(nullptr);
  GiveStyleImages(menu, images);
  auto* item = new TMenuItem(&menu);
  menu.Items()->Add(item);
  item->SetCaption(Caption);
  item->SetOnMeasureItem(TMenuMeasureItemEvent::Bind(&painter, &TKelvMenu::MeasureMenuItem, "MeasureMenuItem"));
  int width = 0;
  int height = 0;
  item->MeasureItem(bitmap.Canvas(), width, height);
  const std::string words = Key.toString(QKeySequence::NativeText).toStdString();
  if (!words.empty()) width += bitmap.Canvas()->TextWidth(words) + TKelvMenu::ShortCutSpace;
  return width + kCheckMarkRoom;
}

TEST_F(KelvMenuStylePaint, MenuIsItsWidestItemInAOnePixelFrame) {
  const std::string longCaption = "A much longer caption than the others";
  QAction* open = menu_.addAction("&Open");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  menu_.addAction(QString::fromStdString(longCaption));
  const QImage shown = Shown();
  const int width = ShownWidth(menu_.font(), longCaption, QKeySequence());
  EXPECT_EQ(menu_.actionGeometry(open).width(), width);
  EXPECT_EQ(menu_.width(), width + 2);
  EXPECT_EQ(menu_.actionGeometry(open).topLeft(), QPoint(1, 1));
  const QColor frame = ToQColor(clBtnShadow);
  for (QPoint at : {QPoint(0, 0), QPoint(menu_.width() - 1, 5), QPoint(5, menu_.height() - 1)})
    EXPECT_EQ(shown.pixelColor(at), frame) << at.x() << "," << at.y();
  menu_.hide();

  // A longer shortcut makes the other item the widest the next time the menu opens.
  open->setText("&Open a file from the disk");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::ALT | Qt::Key_F12));
  Shown();
  const int openWidth = ShownWidth(menu_.font(), "&Open a file from the disk", open->shortcut());
  ASSERT_GT(openWidth, width);
  EXPECT_EQ(menu_.width(), openWidth + 2);
}

TEST_F(KelvMenuStylePaint, IconIsTheItemsImageAndItsDisabledRenderingWhenDisabled) {
  const QColor red(255, 0, 0);
  QAction* enabled = menu_.addAction(SolidIcon(red), "&Red");
  QAction* disabled = menu_.addAction(SolidIcon(red), "&Grey");
  disabled->setEnabled(false);
  const QImage shown = Shown();
  // The painter centres a 16-pixel picture in an image column as wide as the item is high.
  const auto middleOfImage = [&](QAction* action) { return menu_.actionGeometry(action).topLeft() +
                                                         QPoint(menu_.actionGeometry(action).height() / 2,
                                                                menu_.actionGeometry(action).height() / 2); };
  EXPECT_EQ(shown.pixelColor(middleOfImage(enabled)), red);
  const QColor grey = shown.pixelColor(middleOfImage(disabled));
  EXPECT_EQ(grey.red(), grey.green());
  EXPECT_EQ(grey.green(), grey.blue());
}

// How far the image column's colour reaches in from the leading edge of Place on row Y.
int ColumnWidthOnRow(const QImage& Shown, const QRect& Place, int Y, bool RightToLeft) {
  const QRgb column = ToQColor(TKelvMenu(nullptr).ImageBackColor()).rgb();
  int width = 0;
  while (width < Place.width() &&
         Shown.pixel(RightToLeft ? Place.right() - width : Place.left() + width, Y) == column)
    ++width;
  return width;
}

// A menu without icons, Qt Designer's context menus among them, has the image
// column of a menu with icons, unbroken by its separators.
TEST_F(KelvMenuStylePaint, ImageColumnIsOneWidthFromTopToBottomWithOrWithoutIcons) {
  QAction* first = menu_.addAction("&Undo");
  menu_.addSeparator();
  menu_.addAction("Cu&t");
  menu_.addAction("&Copy");
  menu_.addSeparator();
  QAction* last = menu_.addAction("Select &All");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right-to-left" : "left-to-right");
    menu_.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    first->setIcon(SolidIcon(QColor(255, 0, 0)));
    const QImage iconsShown = Shown();
    const QRect lastPlace = menu_.actionGeometry(last);
    const int withIcons = ColumnWidthOnRow(iconsShown, lastPlace, lastPlace.center().y(), rightToLeft);
    menu_.hide();
    first->setIcon(QIcon());
    const QImage shown = Shown();
    const QRect items = menu_.actionGeometry(first).united(menu_.actionGeometry(last));
    ASSERT_GT(withIcons, 0);
    ASSERT_LT(withIcons, items.width() / 2);
    for (int y = items.top(); y <= items.bottom(); ++y)
      ASSERT_EQ(ColumnWidthOnRow(shown, items, y, rightToLeft), withIcons) << "row " << y;
    menu_.hide();
  }
}

// Qt's own German words for keys, as a German program loads them.
class TQtInGerman {
 public:
  TQtInGerman() {
    loaded_ = translator_.load(QStringLiteral("qtbase_de"), qtcompat::TranslationsPath());
    if (loaded_) QCoreApplication::installTranslator(&translator_);
  }
  ~TQtInGerman() {
    if (loaded_) QCoreApplication::removeTranslator(&translator_);
  }
  TQtInGerman(const TQtInGerman&) = delete;
  TQtInGerman& operator=(const TQtInGerman&) = delete;
  bool Loaded() const { return loaded_; }

 private:
  QTranslator translator_;
  bool loaded_ = false;
};

// Plain with Words drawn where the painter puts a shortcut: ending 13 pixels
// before the trailing edge (starting there, right to left), centred as one
// line, in the painter's font and text colour.
QImage WithShortCutWords(const QImage& Plain, const QFont& Font, const std::string& Words, bool RightToLeft) {
  TBitmap bitmap;
  bitmap.SetImage(Plain);
  TCanvas& canvas = *bitmap.Canvas();
  AssignShownFont(*canvas.Font(), Font, FontDotsPerInch(nullptr));
  canvas.Font()->SetColor(TKelvMenu(nullptr).TextColor());
  canvas.Brush()->SetStyle(bsClear);
  TRect text = Rect(0, (Plain.height() - canvas.TextHeight(Words)) / 2, Plain.width(), Plain.height());
  if (RightToLeft) text.Left += TKelvMenu::ShortCutMargin;
  else text.Right -= TKelvMenu::ShortCutMargin;
  DrawText(canvas.Handle(), Words, text, RightToLeft ? DT_LEFT : DT_RIGHT);
  return bitmap.Image().convertToFormat(QImage::Format_RGB32);
}

// Under the style a shortcut reads as under every other Qt style: in the
// words, the language and the order Qt gives the program, never in the class
// library's ("Shift+Ctrl+N", "Alt+Enter"), whatever the key sequence.
TEST_F(KelvMenuStylePaint, ShortCutIsShownInTheProgramsOwnWords) {
  TQtInGerman german;
  ASSERT_TRUE(german.Loaded()) << "Qt's German translation (qt6-translations-l10n / qttranslations5-l10n)";
  struct TCase {
    QKeySequence Key;
    const char* Words;  // Qt's, in German; empty where they need not be spelt out here
    bool RightToLeft;
  };
  const TCase cases[] = {
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N), "Strg+Umschalt+N", false},
      {QKeySequence(Qt::ALT | Qt::Key_Return), "", false},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete), "Strg+Umschalt+Entf", true},
      {QKeySequence(QStringLiteral("Ctrl+K, Ctrl+D")), "", false},
      {QKeySequence(QStringLiteral("Meta+X")), "", false},
      {QKeySequence(Qt::Key_F5), "F5", false},
  };
  for (const TCase& c : cases) {
    const std::string words = c.Key.toString(QKeySequence::NativeText).toStdString();
    SCOPED_TRACE(words);
    if (*c.Words) EXPECT_EQ(words, c.Words);
    menu_.clear();
    menu_.setLayoutDirection(c.RightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QAction* action = menu_.addAction("&Comment");
    action->setShortcut(c.Key);
    menu_.addAction("A much longer caption than the others");
    const QImage shown = Shown();
    const QRect place = menu_.actionGeometry(action);
    const QImage plain = PaintersPicture(menu_.font(), place.size(), c.RightToLeft, "&Comment", scNone, false, true, false);
    EXPECT_EQ(shown.copy(place), WithShortCutWords(plain, menu_.font(), words, c.RightToLeft));
    menu_.hide();
  }
}

// Where an item opens a submenu and has a shortcut, the shortcut ends as far
// before the arrow as a caption starts after the image column.
TEST_F(KelvMenuStylePaint, ShortCutBesideASubmenuArrowKeepsTheCaptionGapFromIt) {
  QMenu sub;
  sub.addAction("Inner");
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    menu_.clear();
    menu_.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QAction* opener = menu_.addMenu(&sub);
    opener->setText("&Sessions");
    opener->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W));
    menu_.addAction("A much longer caption than the others");
    QImage item = Shown().copy(menu_.actionGeometry(opener));
    if (rightToLeft) item = item.mirrored(true, false);
    const QColor back = ToQColor(TKelvMenu(nullptr).BackColor());
    const auto inked = [&](int X) {
      for (int y = 0; y < item.height(); ++y)
        if (item.pixelColor(X, y) != back) return true;
      return false;
    };
    const int arrow = item.width() - kSubmenuArrowReach;
    ASSERT_TRUE(inked(arrow));
    int textEnd = arrow - 1;
    while (textEnd > 0 && !inked(textEnd)) --textEnd;
    EXPECT_GE(arrow - textEnd - 1, TKelvMenu::CaptionGap);
    EXPECT_LT(arrow - textEnd - 1, TKelvMenu::ShortCutMargin) << "the shortcut is not where shortcuts go";
    menu_.hide();
  }
}

// Qt decides at each opening whether a menu is a context menu, whose actions
// may hide their shortcuts: a menu that also sits in a menu bar, opened at a
// point, shows no shortcut column, and opened from the bar shows it again.
TEST_F(KelvMenuStylePaint, ShortCutColumnIsDecidedAtEachOpening) {
  QMenuBar bar;
  bar.setStyle(style_.get());
  bar.setNativeMenuBar(false);
  menu_.setTitle("&File");
  bar.addMenu(&menu_);
  QAction* open = menu_.addAction("&Open");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  open->setShortcutVisibleInContextMenu(false);
  bar.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
  const int withoutShortCut = ShownWidth(menu_.font(), "&Open", QKeySequence());
  const int withShortCut = ShownWidth(menu_.font(), "&Open", open->shortcut());
  for (const bool fromBar : {false, true, false}) {
    SCOPED_TRACE(fromBar ? "from the bar" : "at a point");
    if (fromBar) {
      bar.setActiveAction(menu_.menuAction());
      ASSERT_TRUE(QTest::qWaitFor([this] { return menu_.isVisible(); }));
    } else {
      Shown();
    }
    EXPECT_EQ(menu_.actionGeometry(open).width(), fromBar ? withShortCut : withoutShortCut);
    menu_.hide();
  }
}

// Qt adds the widest shortcut to the menu's width: the items are as wide as
// the widest item shows itself, whichever action's shortcut is the widest and
// however many actions show the same words, before or after it.
TEST_F(KelvMenuStylePaint, ShortCutColumnIsTheWidestOfTheShortCutsShown) {
  const QKeySequence open(Qt::CTRL | Qt::Key_O);
  const QKeySequence wide(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace);
  const struct {
    const char* Caption;
    QKeySequence Key;
    const char* Text;  // the action's text, a tab before words of its own
  } actions[] = {
      {"&Open", open, "&Open"},
      {"&Save", open, "&Save"},
      {"&Print", open, "&Print\tCtrl+O"},
      {"&Quit", wide, "&Quit"},
      {"&Close", open, "&Close"},
  };
  int widest = 0;
  for (const auto& a : actions) {
    QAction* action = menu_.addAction(QString::fromUtf8(a.Text));
    if (!QString::fromUtf8(a.Text).contains(u'\t')) action->setShortcut(a.Key);
    widest = std::max(widest, ShownWidth(menu_.font(), a.Caption, a.Key));
  }
  Shown();
  for (QAction* action : menu_.actions()) EXPECT_EQ(menu_.actionGeometry(action).width(), widest) << action->text().toStdString();
}

TEST_F(KelvMenuStylePaint, SubmenuItemGetsItsArrowInTheThirteenPixels) {
  QMenu sub;
  sub.addAction("Inner");
  QAction* opener = menu_.addMenu(&sub);
  opener->setText("&More");
  menu_.addAction("A much longer caption than the others");
  const QImage shown = Shown();
  const QRect place = menu_.actionGeometry(opener);
  const QColor text = ToQColor(TKelvMenu(nullptr).TextColor());
  // The room starts 13 pixels before the item's end; the 4 columns of the arrow are centred in it.
  const QPoint tip(place.right() + 1 - 13 + 4 + 3, place.center().y());
  EXPECT_EQ(shown.pixelColor(tip), text);
  EXPECT_EQ(shown.pixelColor(tip + QPoint(1, 0)), ToQColor(TKelvMenu(nullptr).BackColor()));
}

// A form's bar item that opens a menu keeps the 13 pixels of a submenu, but
// shows no arrow; Qt tells the style of neither, the bar's action does.
TEST_F(KelvMenuStylePaint, BarItemThatOpensAMenuIsMeasuredWithItsSubmenuButShowsNoArrow) {
  QMenuBar bar;
  bar.setStyle(style_.get());
  QMenu sub;
  QAction* opener = bar.addMenu(&sub);
  opener->setText("&File");
  QStyleOptionMenuItem option;
  option.text = "&File";
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.state = QStyle::State_Enabled;
  option.font = bar.font();
  const QSize withMenu = style_->sizeFromContents(QStyle::CT_MenuBarItem, &option, {}, &bar);
  opener->setMenu(nullptr);
  const QSize plain = style_->sizeFromContents(QStyle::CT_MenuBarItem, &option, {}, &bar);
  EXPECT_EQ(withMenu.width() - plain.width(), 13);

  opener->setMenu(&sub);
  option.rect = QRect(QPoint(0, 0), withMenu);
  QImage picture(withMenu, QImage::Format_RGB32);
  QPainter painter(&picture);
  style_->drawControl(QStyle::CE_MenuBarItem, &option, &painter, &bar);
  painter.end();
  const QColor barColour = ToQColor(TKelvMenu(nullptr).MenuBarColor());
  for (int x = withMenu.width() - 13; x < withMenu.width(); ++x)
    ASSERT_EQ(picture.pixelColor(x, withMenu.height() / 2), barColour) << x;
}

// ---------------------------------------------------------------------------
// High-density screens

// An item as a menu hands it to the style, in a place of Size at the top-left corner.
QStyleOptionMenuItem ItemOption(const QString& Text, QStyleOptionMenuItem::MenuItemType Type, bool Selected,
                                bool Enabled, bool RightToLeft, QSize Size) {
  QStyleOptionMenuItem option;
  option.rect = QRect(QPoint(0, 0), Size);
  option.text = Text;
  option.menuItemType = Type;
  option.state = QStyle::State_None;
  if (Selected) option.state |= QStyle::State_Selected;
  if (Enabled) option.state |= QStyle::State_Enabled;
  option.direction = RightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
  option.font = QApplication::font("QMenu");
  if (Type != QStyleOptionMenuItem::Separator) option.icon = SolidIcon(QColor(255, 0, 0));
  option.maxIconWidth = 16;
  return option;
}

// What the style paints for Option on a surface of device pixel ratio Ratio
// that reaches from the origin to the item's far corner.
QImage PaintedAt(const KelvMenuStyle& Style, const QStyleOptionMenuItem& Option, double Ratio) {
  const QPoint end = Option.rect.bottomRight() + QPoint(1, 1);
  QImage surface(qRound(end.x() * Ratio), qRound(end.y() * Ratio), QImage::Format_RGB32);
  surface.setDevicePixelRatio(Ratio);
  surface.fill(Qt::black);
  QPainter painter(&surface);
  Style.drawControl(QStyle::CE_MenuItem, &Option, &painter, nullptr);
  painter.end();
  return surface;
}

// At a ratio above 1, the image column and the submenu arrow's room show each
// of the item's logical pixels as a solid block of device pixels in its
// colour at ratio 1, and so does the whole of an item without text; the
// caption and shortcut between them are drawn finer than blocks. Shown is the
// item in Place at Ratio, Logical the same at ratio 1, both from the origin.
// The logical pixels Fine, an image shown at the device's resolution, are left out.
void ExpectShapesAsBlocksAndTextFiner(const QImage& Logical, const QImage& Shown, const QRect& Place, double Ratio,
                                      bool RightToLeft, bool HasText, const QRect& Fine = {}) {
  const auto edge = [Ratio](int Logical) { return qRound(Logical * Ratio); };
  int finerBlocks = 0;
  for (int y = Place.top(); y <= Place.bottom(); ++y) {
    for (int x = Place.left(); x <= Place.right(); ++x) {
      // The distance from the item's leading edge, the same in either layout.
      const int lead = RightToLeft ? Place.right() - x : x - Place.left();
      const bool textBand = HasText && lead >= Place.height() && lead < Place.width() - kSubmenuArrowRoom;
      if (Fine.contains(x, y)) continue;
      const QRgb colour = Logical.pixel(x, y);
      bool block = true;
      for (int dy = edge(y); dy < edge(y + 1); ++dy)
        for (int dx = edge(x); dx < edge(x + 1); ++dx) block = block && Shown.pixel(dx, dy) == colour;
      if (textBand) finerBlocks += !block;
      else ASSERT_TRUE(block) << "logical " << x << "," << y;
    }
  }
  if (HasText) EXPECT_GT(finerBlocks, 20);
}

TEST(KelvMenuStyleAtRatio, ShapesAreBlocksOfTheirColourAtRatioOneAndTextIsFiner) {
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  const KelvMenuStyle style(QStringLiteral("Fusion"));
  constexpr QSize kItemSize(160, 22);
  struct TCase {
    const char* Text;
    QStyleOptionMenuItem::MenuItemType Type;
    bool Selected, Enabled, RightToLeft;
    double Ratio;
  };
  const TCase cases[] = {
      {"&Open\tCtrl+O", QStyleOptionMenuItem::Normal, false, true, false, 2},
      {"&Open\tCtrl+O", QStyleOptionMenuItem::Normal, true, true, false, 2},
      {"&Print", QStyleOptionMenuItem::Normal, false, false, false, 2},
      {"&More", QStyleOptionMenuItem::SubMenu, true, true, true, 2},
      {"", QStyleOptionMenuItem::Separator, false, true, false, 2},
      {"&Open\tCtrl+O", QStyleOptionMenuItem::Normal, true, true, false, 1.5},
      {"&More", QStyleOptionMenuItem::SubMenu, false, true, true, 1.5},
      {"", QStyleOptionMenuItem::Separator, false, true, true, 1.5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Text << " at " << c.Ratio << (c.RightToLeft ? " right-to-left" : ""));
    const QStyleOptionMenuItem option =
        ItemOption(c.Text, c.Type, c.Selected, c.Enabled, c.RightToLeft, kItemSize);
    const QImage shown = PaintedAt(style, option, c.Ratio);
    ASSERT_EQ(shown.size(), QSize(qRound(kItemSize.width() * c.Ratio), qRound(kItemSize.height() * c.Ratio)));
    ExpectShapesAsBlocksAndTextFiner(PaintedAt(style, option, 1), shown, option.rect, c.Ratio, c.RightToLeft,
                                     c.Type != QStyleOptionMenuItem::Separator);
  }
}

QIcon IconOfTwoSizes(QColor Small, QColor Large) {
  QIcon icon;
  for (const auto& [side, colour] : {std::pair{16, Small}, std::pair{32, Large}}) {
    QPixmap pixmap(side, side);
    pixmap.fill(colour);
    icon.addPixmap(pixmap);
  }
  return icon;
}

// The logical pixels where the item shows its image: those that change with the icon's colours.
QRect ImagePlace(const KelvMenuStyle& Style, QStyleOptionMenuItem Option) {
  Option.icon = SolidIcon(QColor(255, 0, 0));
  const QImage red = PaintedAt(Style, Option, 1);
  Option.icon = SolidIcon(QColor(0, 255, 0));
  const QImage green = PaintedAt(Style, Option, 1);
  QRect place;
  for (int y = 0; y < red.height(); ++y)
    for (int x = 0; x < red.width(); ++x)
      if (red.pixel(x, y) != green.pixel(x, y)) place |= QRect(x, y, 1, 1);
  return place;
}

// An icon with a picture as fine as the screen shows that picture in the
// image's place, as Qt's own styles do, in the item's state (disabled, the
// icon's disabled picture); every other logical pixel, the image's shadow
// included, is a block of its colour at ratio 1.
TEST(KelvMenuStyleAtRatio, IconWithAPictureAsFineAsTheScreenShowsIt) {
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  const KelvMenuStyle style(QStringLiteral("Fusion"));
  const QIcon icon = IconOfTwoSizes(QColor(255, 0, 0), QColor(0, 0, 255));
  struct TCase {
    bool Enabled, RightToLeft;
    double Ratio;
  } const cases[] = {{true, false, 2}, {true, true, 2}, {false, false, 2},
                     {true, false, 1.5}, {true, true, 1.5}, {false, true, 1.5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Enabled ? "" : "disabled ") << "at " << c.Ratio
                                    << (c.RightToLeft ? " right-to-left" : ""));
    QStyleOptionMenuItem option =
        ItemOption("&Open", QStyleOptionMenuItem::Normal, false, c.Enabled, c.RightToLeft, QSize(160, 22));
    const QRect image = ImagePlace(style, option);
    ASSERT_EQ(image.size(), QSize(16, 16));
    option.icon = icon;
    const QImage shown = PaintedAt(style, option, c.Ratio);
    ExpectShapesAsBlocksAndTextFiner(PaintedAt(style, option, 1), shown, option.rect, c.Ratio, c.RightToLeft, true,
                                     image);
    const QImage large =
        qtcompat::IconPixmapAtRatio(icon, QSize(16, 16), c.Ratio, c.Enabled ? QIcon::Normal : QIcon::Disabled).toImage();
    const QRgb fine = large.convertToFormat(QImage::Format_RGB32).pixel(large.width() / 2, large.height() / 2);
    const auto edge = [&](int logical) { return qRound(logical * c.Ratio); };
    for (int y = edge(image.top()); y < edge(image.bottom() + 1); ++y)
      for (int x = edge(image.left()); x < edge(image.right() + 1); ++x)
        ASSERT_EQ(shown.pixel(x, y), fine) << "device " << x << "," << y;
  }
}

// A menu or menu bar that tells how it hands its items to the style.
template <class Widget>
class TOptionsOf : public Widget {
 public:
  using Widget::initStyleOption;
};
using TOptionMenu = TOptionsOf<QMenu>;
using TOptionMenuBar = TOptionsOf<QMenuBar>;

// The same in a menu on a high-density screen, where each item lies on the
// screen's grid in its own place. CTest runs this only with QT_SCALE_FACTOR 2 and 1.5.
TEST(KelvMenuStyleOnScreen, ShapesAreBlocksOfTheirColourAtRatioOneAndTextIsFiner) {
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  KelvMenuStyle style(QStringLiteral("Fusion"));
  TOptionMenu menu;
  menu.setStyle(&style);
  ASSERT_GT(qApp->devicePixelRatio(), 1.0) << "runs on a screen of a device pixel ratio above 1";
  QAction* open = menu.addAction(SolidIcon(QColor(255, 0, 0)), "&Open");
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  QMenu sub;
  sub.addAction("Inner");
  QAction* more = menu.addMenu(&sub);
  more->setText("&More");
  menu.addAction("A much longer caption than the others");
  for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
    SCOPED_TRACE(direction == Qt::RightToLeft ? "right-to-left" : "left-to-right");
    menu.setLayoutDirection(direction);
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    menu.setActiveAction(open);
    const QImage shown = menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QAction* action : {open, more}) {
      SCOPED_TRACE(action->text().toStdString());
      QStyleOptionMenuItem option;
      menu.initStyleOption(&option, action);
      option.rect = menu.actionGeometry(action);
      ExpectShapesAsBlocksAndTextFiner(PaintedAt(style, option, 1), shown, option.rect, menu.devicePixelRatioF(),
                                       direction == Qt::RightToLeft, true);
    }
    menu.hide();
  }
}

// A bar inside a window at an odd offset (half a device pixel at 1.5) shows
// its item on the window's device grid: every device pixel as the style paints
// the item in that place of the window, blocks and text alike.
TEST(KelvMenuStyleOnScreen, BarInAChildWidgetLiesOnTheWindowsDeviceGrid) {
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  KelvMenuStyle style(QStringLiteral("Fusion"));
  QWidget window;
  window.resize(200, 60);
  auto* bar = new TOptionMenuBar;
  bar->setParent(&window);
  bar->setNativeMenuBar(false);
  bar->setStyle(&style);
  bar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Open"));
  bar->move(3, 5);
  bar->resize(150, bar->sizeHint().height());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const double ratio = window.devicePixelRatioF();
  ASSERT_GT(ratio, 1.0) << "runs on a screen of a device pixel ratio above 1";
  QAction* file = bar->actions().first();
  QStyleOptionMenuItem option;
  bar->initStyleOption(&option, file);
  option.rect = bar->actionGeometry(file).translated(bar->pos());

  QImage expected(qRound(window.width() * ratio), qRound(window.height() * ratio), QImage::Format_RGB32);
  expected.setDevicePixelRatio(ratio);
  expected.fill(Qt::black);
  QPainter painter(&expected);
  style.drawControl(QStyle::CE_MenuBarItem, &option, &painter, bar);
  painter.end();
  const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), expected.size());
  const auto edge = [ratio](int logical) { return qRound(logical * ratio); };
  for (int y = edge(option.rect.top()); y < edge(option.rect.bottom() + 1); ++y)
    for (int x = edge(option.rect.left()); x < edge(option.rect.right() + 1); ++x)
      ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "device " << x << "," << y;
}

TEST(KelvMenuStyleFont, ItemsTakeTheSettingsFontWhenTheFileGivesOneElseTheMenus) {
  QTemporaryDir dir;
  const std::string withFont =
      WriteFile(dir, "font.txt", "object KelvMenu1: TKelvMenu\n  Font.Height = -40\n  Font.Name = 'DejaVu Sans'\nend\n");
  const std::string withoutFont = WriteFile(dir, "plain.txt", "object KelvMenu1: TKelvMenu\nend\n");
  const auto itemHeight = [](const std::string& Settings, int MenuPixelSize) {
    TEnvironment settings("KELVMENU_SETTINGS", Settings.c_str());
    KelvMenuStyle style(QStringLiteral("Fusion"));
    QMenu menu;
    menu.setStyle(&style);
    QFont font = menu.font();
    font.setPixelSize(MenuPixelSize);
    menu.setFont(font);
    QAction* action = menu.addAction("&Open");
    menu.popup(QPoint(0, 0));
    const int height = menu.actionGeometry(action).height();
    menu.hide();
    return height;
  };
  // The settings' 40-pixel font outgrows either menu font; without one, the menu's font decides.
  EXPECT_EQ(itemHeight(withFont, 10), itemHeight(withFont, 20));
  EXPECT_GT(itemHeight(withFont, 20), itemHeight(withoutFont, 20));
  EXPECT_LT(itemHeight(withoutFont, 10), itemHeight(withoutFont, 20));
}

// ---------------------------------------------------------------------------
// Only menus and menu bars

// What Draw paints on a black picture of Size.
template <class Paint>
QImage PaintedBy(QSize Size, Paint&& Draw) {
  QImage picture(Size, QImage::Format_RGB32);
  picture.fill(Qt::black);
  QPainter painter(&picture);
  Draw(painter);
  return picture;
}

// A combo box's popup asks for menu items and a menu panel too, of the combo
// box and of the popup's frame: they stay the base style's.
TEST(KelvMenuStyleScope, ComboBoxPopupKeepsTheBaseStyle) {
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  const KelvMenuStyle style(QStringLiteral("Fusion"));
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  QComboBox combo;
  combo.addItems({QStringLiteral("First"), QStringLiteral("Second")});
  const QWidget* popup = combo.view()->parentWidget();
  constexpr QSize kSize(120, 22);
  QStyleOptionMenuItem item = ItemOption(QStringLiteral("Second"), QStyleOptionMenuItem::Normal, true, true, false, kSize);
  item.checkType = QStyleOptionMenuItem::Exclusive;
  item.checked = true;
  EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &item, kSize, &combo),
            fusion->sizeFromContents(QStyle::CT_MenuItem, &item, kSize, &combo));
  const auto itemBy = [&](const QStyle& Style) {
    return PaintedBy(kSize, [&](QPainter& Painter) { Style.drawControl(QStyle::CE_MenuItem, &item, &Painter, &combo); });
  };
  EXPECT_EQ(itemBy(style), itemBy(*fusion));
  QStyleOption panel;
  panel.initFrom(popup);
  panel.rect = QRect(QPoint(0, 0), kSize);
  for (const QStyle::PrimitiveElement element : {QStyle::PE_PanelMenu, QStyle::PE_FrameMenu}) {
    const auto panelBy = [&](const QStyle& Style) {
      return PaintedBy(kSize, [&](QPainter& Painter) { Style.drawPrimitive(element, &panel, &Painter, popup); });
    };
    EXPECT_EQ(panelBy(style), panelBy(*fusion)) << element;
  }
  for (const QStyle::PixelMetric metric : {QStyle::PM_MenuPanelWidth, QStyle::PM_MenuHMargin, QStyle::PM_MenuVMargin})
    EXPECT_EQ(style.pixelMetric(metric, nullptr, popup), fusion->pixelMetric(metric, nullptr, popup)) << metric;
}

// ---------------------------------------------------------------------------
// The program around the style

TEST(KelvMenuStyleInAProgram, ProgramGainsNoFonts) {
  QTemporaryDir dir;
  const std::string settings =
      WriteFile(dir, "tahoma.txt", "object KelvMenu1: TKelvMenu\n  Font.Height = -13\n  Font.Name = 'Tahoma'\nend\n");
  TEnvironment named("KELVMENU_SETTINGS", settings.c_str());
  const auto families = [] { return qtcompat::FontFamilies().join(QStringLiteral(", ")).toStdString(); };
  const std::string before = families();
  KelvMenuStyle style(QStringLiteral("Fusion"));
  QMenu menu;
  menu.setStyle(&style);
  menu.addAction("&Open");
  menu.popup(QPoint(10, 10));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
  menu.grab();
  menu.hide();
  EXPECT_EQ(families(), before);
}

// In a program that has a face of fixed sizes, the first picture painted
// scaled would change the face of every font found from then on.
TEST(KelvMenuStyleInAProgram, FontsStayTheSameWhenSomethingIsFirstPaintedScaled) {
  RegisterFormFaces();
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  const KelvMenuStyle style(QStringLiteral("Fusion"));
  TFont font;
  font.SetName("MS Sans Serif");
  font.SetHeight(-11);
  const std::string before = QFontInfo(font.QtFont()).family().toStdString();
  TBitmap bitmap;
  bitmap.SetSize(8, 8);
  bitmap.Canvas()->SetDevicePixelRatio(2, TPoint{0, 0});
  EXPECT_EQ(QFontInfo(font.QtFont()).family().toStdString(), before);
}

// ---------------------------------------------------------------------------
// Base style, plugin and behaviour

TEST(KelvMenuStyleBase, BaseIsTheOneNamedElseTheDesktopsElseFusion) {
  // With nothing named, the style Qt itself gives a program on this desktop:
  // what a proxy style without a base of its own goes over.
  const QString desktops = qtcompat::StyleName(*QProxyStyle().baseStyle()).toLower();
  ASSERT_FALSE(desktops.isEmpty());
  struct TCase {
    const char* Environment;
    QString Base;
  };
  const TCase cases[] = {{nullptr, desktops}, {"Windows", "windows"}, {"kelvmenu", "fusion"}, {"NoSuch", "fusion"}};
  for (const TCase& c : cases) {
    TEnvironment base("KELVMENU_BASE_STYLE", c.Environment);
    KelvMenuStyle style;
    EXPECT_EQ(qtcompat::StyleName(*style.baseStyle()), c.Base) << (c.Environment ? c.Environment : "unset");
  }
}

TEST(KelvMenuStyleBase, FirstStyleOfTheThemesThatQtHasAndIsNotThisOne) {
  struct TCase {
    QStringList Keys;
    const char* Base;  // nullptr: none
  };
  const TCase cases[] = {
      {{"kelvmenu", "Windows", "Fusion"}, "windows"},
      {{"KelvMenu", "NoSuch", "Fusion"}, "fusion"},
      {{"NoSuch"}, nullptr},
      {{"kelvmenu"}, nullptr},
      {{}, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keys.join(',').toStdString());
    const std::unique_ptr<QStyle> style(CreateFirstBaseStyle(c.Keys));
    if (!c.Base) {
      EXPECT_FALSE(style);
      continue;
    }
    ASSERT_TRUE(style);
    EXPECT_EQ(qtcompat::StyleName(*style), c.Base);
  }
}

TEST(KelvMenuStylePlugin, QtFindsTheStyleByItsKey) {
  QCoreApplication::addLibraryPath(QStringLiteral(KELVMENU_BINARY_DIR "/plugins"));
  EXPECT_TRUE(QStyleFactory::keys().contains(QStringLiteral("kelvmenu"), Qt::CaseInsensitive));
  std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("kelvmenu")));
  ASSERT_TRUE(style);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_MenuPanelWidth), 1);
  EXPECT_EQ(style->pixelMetric(QStyle::PM_MenuHMargin), 0);
}

TEST(KelvMenuStyleBehaviour, KeyboardOpensWalksAndClosesTheMenus) {
  TEnvironment noSettings("KELVMENU_SETTINGS", "/nonexistent/kelvmenu.txt");
  KelvMenuStyle style(QStringLiteral("Fusion"));
  QMainWindow window;
  window.setStyle(&style);
  window.menuBar()->setNativeMenuBar(false);
  QMenu* file = window.menuBar()->addMenu("&File");
  file->setStyle(&style);
  int opened = 0;
  QObject::connect(file->addAction("&Open"), &QAction::triggered, [&] { ++opened; });
  file->addAction("&Quit");
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  QTest::keyClick(file, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
  QTest::keyClick(&window, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  QTest::keyClick(file, Qt::Key_O);
  EXPECT_TRUE(QTest::qWaitFor([file] { return !file->isVisible(); }));
  EXPECT_EQ(opened, 1);
}

}  // namespace
