// The compositor's shadow round menus, read back from the X server as a
// compositor reads it: the _KDE_NET_WM_SHADOW property of each menu's window,
// its eight pixmaps and its padding. Menus of the Qt style and a form's menus
// through the window layer have it; a menu bar's window has none; it goes when
// the style is replaced or the shadow switched off, and the menus look and sit
// exactly as without it. Runs on a virtual X server (Xvfb), with a stand-in
// for a compositor that owns the compositing manager's selection and draws
// nothing: that no compositor reads the property changes nothing about it;
// the suite runs again at device pixel ratio 2.

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "demo/Unit1.h"
#include "menushadow/MenuShadow.h"
#include "menushadow/MenuShadowShape.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"
#include "tests/ShadowPropertyView.h"
#include "tests/StandInCompositor.h"
#include "vcl/MenuHost.h"

namespace {

constexpr int kWaitMs = 5000;
// Long enough for a request that should not come to have come.
constexpr int kQuietMs = 300;

// The program and the test's connection see the server at different times: what one set, the other reads soon after.
template <class F>
bool Eventually(F&& Holds) {
  return QTest::qWaitFor([&] { return Holds(); }, kWaitMs);
}

class MenuShadowOnX11 : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ProgramSeesACompositorSoon(true)); }

  // The property on Menu's window as the shape gives it: the tiles' sizes, then the padding.
  void ExpectShadowOn(QWidget& Menu) {
    ASSERT_TRUE(Eventually([&] { return view_.ShadowOf(Menu.winId()).has_value(); })) << "no shadow property";
    const std::vector<uint32_t> values = *view_.ShadowOf(Menu.winId());
    ASSERT_EQ(values.size(), 12u);
    // On a high-density screen the shadow is as many times as large as a logical pixel is screen pixels.
    const int scale = MenuShadowScale(Menu.devicePixelRatio());
    const TMenuShadowShape& shape = MenuShadowShape(scale);
    for (int tile = 0; tile < kMenuShadowTileCount; ++tile)
      EXPECT_EQ(view_.PixmapSize(values[tile]), shape.Tiles[tile].size()) << "tile " << tile;
    const std::vector<uint32_t> padding(values.begin() + kMenuShadowTileCount, values.end());
    const std::vector<uint32_t> logical = {2, 8, 8, 2};  // top, right, bottom, left
    for (size_t side = 0; side < logical.size(); ++side) EXPECT_EQ(padding[side], logical[side] * scale) << side;
  }

  bool HasShadow(QWidget& Widget) const { return view_.ShadowOf(Widget.winId()).has_value(); }
  bool NoShadowSoon(QWidget& Widget) const { return Eventually([&] { return !HasShadow(Widget); }); }

  static bool Shown(QWidget* Widget) {
    return Widget && QTest::qWaitFor([Widget] { return Widget->isVisible(); }, kWaitMs);
  }

  TStandInCompositor compositor_;
  TServerView view_;
};

// ---------------------------------------------------------------------------
// Under the Qt style

TStyleSettings SettingsWithShadow(bool On) {
  TStyleSettings settings = DefaultStyleSettings();
  settings.MenuShadow = On;
  return settings;
}

class StyleMenuShadow : public MenuShadowOnX11 {
 protected:
  void SetUp() override {
    MenuShadowOnX11::SetUp();
    if (HasFatalFailure()) return;
    style_ = new KelvMenuStyle(SettingsWithShadow(true), QStyleFactory::create("Fusion"));
    QApplication::setStyle(style_);
    window_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window_.get());
    bar_ = new QMenuBar;
    layout->setMenuBar(bar_);
    file_ = bar_->addMenu("&File");
    for (const char* caption : {"&New", "&Open", "&Save"}) file_->addAction(caption);
    recent_ = file_->addMenu("&Recent");
    recent_->addAction("one.txt");
    context_ = new QMenu(window_.get());
    context_->addAction("&Copy");
    window_->resize(300, 200);
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }
  void TearDown() override {
    window_.reset();
    QApplication::setStyle(QStyleFactory::create("Fusion"));
  }

  QMenu* OpenFile() {
    QTest::mouseClick(bar_, Qt::LeftButton, {}, bar_->actionGeometry(file_->menuAction()).center());
    return Shown(file_) ? file_.data() : nullptr;
  }
  QMenu* OpenRecent() {
    if (!OpenFile()) return nullptr;
    file_->setActiveAction(recent_->menuAction());
    QTest::keyClick(file_, Qt::Key_Right);
    return Shown(recent_) ? recent_.data() : nullptr;
  }
  QMenu* OpenContext() {
    context_->popup(window_->mapToGlobal(QPoint(40, 40)));
    return Shown(context_) ? context_.data() : nullptr;
  }

  KelvMenuStyle* style_ = nullptr;
  std::unique_ptr<QWidget> window_;
  QMenuBar* bar_ = nullptr;
  QPointer<QMenu> file_, recent_, context_;
};

TEST_F(StyleMenuShadow, EveryKindOfMenuHasItAndTheBarNone) {
  const struct {
    const char* kind;
    std::function<QMenu*()> open;
  } cases[] = {{"drop-down", [this] { return OpenFile(); }},
               {"submenu", [this] { return OpenRecent(); }},
               {"context menu", [this] { return OpenContext(); }}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.kind);
    QMenu* menu = each.open();
    ASSERT_TRUE(menu);
    ExpectShadowOn(*menu);
    EXPECT_FALSE(HasShadow(*window_)) << "the menu bar's window";
    QApplication::closeAllWindows();
    window_->show();
  }
}

// A program may ask for no shadow under a menu of its own.
TEST_F(StyleMenuShadow, NoneWhereTheProgramAsksForNone) {
  context_->setWindowFlags(context_->windowFlags() | Qt::NoDropShadowWindowHint);
  ASSERT_TRUE(OpenContext());
  QTest::qWait(kQuietMs);
  EXPECT_FALSE(HasShadow(*context_));
  context_->hide();
  context_->setWindowFlags(context_->windowFlags() & ~Qt::NoDropShadowWindowHint);
  ASSERT_TRUE(OpenContext());
  ExpectShadowOn(*context_);
}

// The compositor sizes the shadow to the window: a menu that grows while open
// keeps the same request, and a menu shown anew has it on its new window.
TEST_F(StyleMenuShadow, FollowsTheMenuAsItGrowsAndOpensAgain) {
  QMenu* menu = OpenFile();
  ASSERT_TRUE(menu);
  ExpectShadowOn(*menu);
  const QSize before = menu->size();
  for (int i = 0; i < 30; ++i) menu->addAction(QStringLiteral("Added while open %1").arg(i));
  ASSERT_TRUE(QTest::qWaitFor([&] { return menu->height() > before.height(); }, kWaitMs));
  ExpectShadowOn(*menu);
  menu->hide();
  ASSERT_TRUE(OpenFile());
  ExpectShadowOn(*menu);
}

TEST_F(StyleMenuShadow, SwitchedOffAndOnWhileTheMenuIsOpen) {
  QMenu* menu = OpenFile();
  ASSERT_TRUE(menu);
  ExpectShadowOn(*menu);
  style_->UseSettings(SettingsWithShadow(false));
  EXPECT_TRUE(NoShadowSoon(*menu));
  EXPECT_EQ(TMenuShadow::Of(*menu), nullptr);
  menu->hide();
  ASSERT_TRUE(OpenContext());
  QTest::qWait(kQuietMs);
  EXPECT_FALSE(HasShadow(*context_)) << "a menu opened while it is off";
  style_->UseSettings(SettingsWithShadow(true));
  ExpectShadowOn(*context_);
}

// qt5ct and qt6ct replace the style at every change of their settings: the old
// one takes its shadows with it, pixmaps and all.
TEST_F(StyleMenuShadow, ReplacedStyleLeavesNothingBehind) {
  QMenu* menu = OpenFile();
  ASSERT_TRUE(menu);
  ExpectShadowOn(*menu);
  const uint32_t pixmap = view_.ShadowOf(menu->winId())->front();
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  EXPECT_TRUE(NoShadowSoon(*menu));
  EXPECT_EQ(TMenuShadow::Of(*menu), nullptr);
  EXPECT_TRUE(Eventually([&] { return !view_.PixmapSize(pixmap); })) << "the shadow's pixmaps are still there";
}

TEST_F(StyleMenuShadow, PixmapsGoWithTheLastMenu) {
  QMenu* menu = OpenContext();
  ASSERT_TRUE(menu);
  ExpectShadowOn(*menu);
  const uint32_t pixmap = view_.ShadowOf(menu->winId())->front();
  window_.reset();  // the menus with it
  EXPECT_TRUE(Eventually([&] { return !view_.PixmapSize(pixmap); }));
}

// Where no compositor draws the shadow the request is all there is: the menu is where it was,
// as large, as opaque, and its pixels the same as with the shadow off.
TEST_F(StyleMenuShadow, WithoutACompositorTheMenuIsAsWithoutAShadow) {
  const auto look = [this] {
    QMenu* menu = OpenContext();
    EXPECT_TRUE(menu);
    if (!menu) return std::make_pair(QRect(), QImage());
    EXPECT_FALSE(menu->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(menu->windowHandle()->format().hasAlpha());
    const auto seen = std::make_pair(menu->geometry(), menu->grab().toImage());
    menu->hide();
    return seen;
  };
  const auto withShadow = look();
  style_->UseSettings(SettingsWithShadow(false));
  const auto without = look();
  EXPECT_EQ(withShadow.first, without.first);
  EXPECT_EQ(withShadow.second, without.second);
}

// ---------------------------------------------------------------------------
// A form's menus through the window layer

class FormMenuShadow : public MenuShadowOnX11 {
 protected:
  void SetUp() override {
    MenuShadowOnX11::SetUp();
    if (HasFatalFailure()) return;
    form_.reset(NewForm<TForm1>(nullptr));
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Widget()));
  }
  void TearDown() override { form_.reset(); }

  TMenuItem* FirstWithSubItems(TMenuItem* Parent) {
    for (int i = 0; i < Parent->Count(); ++i)
      if (Parent->Items(i)->Count() > 0) return Parent->Items(i);
    return nullptr;
  }

  TOwned<TForm1> form_;
};

TEST_F(FormMenuShadow, DropDownsSubmenusAndThePopupMenuHaveIt) {
  TFormMenus& menus = form_->Menus();
  QMenuBar* bar = menus.MenuBar();
  TMenuItem* file = form_->MainMenu1->Items()->Items(0);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(0)).center());
  QMenu* dropDown = menus.SubMenuOf(file);
  ASSERT_TRUE(Shown(dropDown));
  ExpectShadowOn(*dropDown);
  EXPECT_FALSE(HasShadow(*form_->Widget())) << "the menu bar's window";

  TMenuItem* parent = FirstWithSubItems(file);
  ASSERT_TRUE(parent);
  dropDown->setActiveAction(dropDown->actions().at(file->IndexOf(parent)));
  QTest::keyClick(dropDown, Qt::Key_Right);
  QMenu* submenu = menus.SubMenuOf(parent);
  ASSERT_TRUE(Shown(submenu));
  ExpectShadowOn(*submenu);
  QApplication::closeAllWindows();

  form_->Show();
  QWidget* client = form_->ClientWidget();
  const QPoint at(client->width() / 2, client->height() / 2);
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, client->mapToGlobal(at));
  QApplication::sendEvent(client, &click);
  ASSERT_TRUE(Shown(menus.PopupMenuWidget()));
  ExpectShadowOn(*menus.PopupMenuWidget());
}

}  // namespace
