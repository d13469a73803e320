// The menu host: a form's menus on Qt, owner-drawn items measured and painted
// through their events, shortcuts, access keys, separators and right-to-left menus.

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "vcl/FormText.h"
#include "vcl/ImgList.h"
#include "vcl/Forms.h"
#include "vcl/MenuHost.h"
#include "vcl/MenuItemPicture.h"
#include "vcl/Windows.h"

namespace {

constexpr const char* kDescription = R"(object MenuForm: TMenuForm
  BorderStyle = bsSingle
  Caption = 'Menus'
  ClientHeight = 200
  ClientWidth = 300
  Menu = MainMenu1
  PopupMenu = PopupMenu1
  Position = poScreenCenter
  object MainMenu1: TMainMenu
    OwnerDraw = True
    object File1: TMenuItem
      Caption = '&File'
      OnClick = ItemClick
      OnDrawItem = DrawItem
      OnMeasureItem = MeasureItem
      object Open1: TMenuItem
        Caption = '&Open...'
        ShortCut = 16463
        OnClick = ItemClick
        OnDrawItem = DrawItem
        OnMeasureItem = MeasureItem
      end
      object Print1: TMenuItem
        Caption = '&Print...'
        Enabled = False
        ShortCut = 16464
        OnClick = ItemClick
        OnDrawItem = DrawItem
        OnMeasureItem = MeasureItem
      end
      object N1: TMenuItem
        Caption = '-'
        OnDrawItem = DrawItem
        OnMeasureItem = MeasureItem
      end
      object Reopen1: TMenuItem
        Caption = '&Reopen'
        OnDrawItem = DrawItem
        OnMeasureItem = MeasureItem
        object N2: TMenuItem
          Caption = '-'
        end
        object File11: TMenuItem
          Caption = 'File1'
        end
        object File21: TMenuItem
          Caption = 'File2'
        end
        object N3: TMenuItem
          Caption = '-'
        end
        object N4: TMenuItem
          Caption = '-'
        end
        object File31: TMenuItem
          Caption = 'File3'
        end
        object N5: TMenuItem
          Caption = '-'
        end
      end
      object Exit1: TMenuItem
        Caption = 'E&xit'
        ShortCut = 32856
        OnClick = ItemClick
        OnDrawItem = DrawItem
        OnMeasureItem = MeasureItem
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
      OnDrawItem = DrawItem
      OnMeasureItem = MeasureItem
      object Contents1: TMenuItem
        Caption = '&Contents'
        ShortCut = 112
        OnClick = ItemClick
      end
    end
  end
  object PopupMenu1: TPopupMenu
    OwnerDraw = True
    object Popup1: TMenuItem
      Caption = '&Popup item'
      ShortCut = 113
      OnClick = ItemClick
      OnDrawItem = DrawItem
      OnMeasureItem = MeasureItem
    end
    object Contents2: TMenuItem
      Caption = '&Contents'
      ShortCut = 112
      OnClick = ItemClick
    end
  end
end
)";

constexpr TColor kItemColor = RGB(10, 20, 200);
constexpr TColor kSelectedColor = RGB(250, 120, 10);
constexpr TColor kTextColor = RGB(240, 240, 30);
constexpr TColor kSelectedTextColor = RGB(20, 90, 20);

struct TDrawn {
  std::string Name;
  TRect Rect;
  bool Selected;
  double Ratio;  // the device pixel ratio the canvas painted for
};

// A form whose menu items report their clicks, take their sizes from a table
// and paint themselves in one colour, another when selected.
class TMenuForm : public TForm {
  VCL_DECLARE_CLASS(TMenuForm)
 public:
  explicit TMenuForm(TComponent* AOwner) : TForm(AOwner) { ReadComponentText(kDescription, this); }

  void ItemClick(TObject* Sender) { Events.push_back("click " + As<TComponent>(Sender)->Name()); }
  void MeasureItem(TObject* Sender, TCanvas*, int& Width, int& Height) {
    const std::string& name = As<TComponent>(Sender)->Name();
    Measured.push_back(name);
    if (const auto size = Sizes.find(name); size != Sizes.end()) {
      Width = size->second.width();
      Height = size->second.height();
    }
  }
  void DrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
    Drawn.push_back({As<TComponent>(Sender)->Name(), ARect, Selected, ACanvas->DevicePixelRatio()});
    ACanvas->Brush()->SetColor(Selected ? kSelectedColor : kItemColor);
    ACanvas->FillRect(ARect);
    ACanvas->Font()->SetColor(Selected ? kSelectedTextColor : kTextColor);
  }

  TMenuItem* Item(const char* Name) const { return As<TMenuItem>(FindComponent(Name)); }
  QMenuBar* Bar() const { return Menus().MenuBar(); }
  QAction* BarAction(const char* Name) const {
    const int index = Item(Name)->Parent()->IndexOf(Item(Name));
    return Bar()->actions().value(index);
  }
  // The action that shows Name in its open submenu.
  QAction* Action(const char* Name) const {
    QMenu* menu = Menus().SubMenuOf(Item(Name)->Parent());
    return menu ? menu->actions().value(Item(Name)->Parent()->IndexOf(Item(Name))) : nullptr;
  }
  QMenu* SubMenu(const char* Name) const { return Menus().SubMenuOf(Item(Name)); }

  std::vector<std::string> Events;
  std::vector<std::string> Measured;
  std::vector<TDrawn> Drawn;
  std::map<std::string, QSize> Sizes;
};

VCL_IMPLEMENT_CLASS(TMenuForm, TClassBuilder<TMenuForm, TForm>("TMenuForm")
                                   .Method("ItemClick", &TMenuForm::ItemClick)
                                   .Method("MeasureItem", &TMenuForm::MeasureItem)
                                   .Method("DrawItem", &TMenuForm::DrawItem)
                                   .Build())

QColor PixelAt(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

class MenuHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.reset(NewForm<TMenuForm>(nullptr));
    form_->Show();
    form_->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
  }
  void TearDown() override { SetRightToLeftSupported(true); }

  TMenuForm& Form() const { return *form_; }

  // Opens a drop-down of the bar with a click on its bar item.
  QMenu* OpenFromBar(const char* Name) {
    QMenuBar* bar = Form().Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(Form().BarAction(Name)).center());
    QMenu* menu = Form().SubMenu(Name);
    EXPECT_TRUE(menu && QTest::qWaitFor([menu] { return menu->isVisible(); }));
    return menu;
  }

  void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  TOwned<TMenuForm> form_;
};

// A drop-down's items are their measured height and the widest measured width
// with the room for a check mark (a bar's items keep their measured size: see
// DrawMenuBarMeasuresAndPaintsTheBarAtOnce).
TEST_F(MenuHostTest, OwnerDrawnItemsGetTheirMeasuredSizeAndDropDownItemsTheRoomForACheckMark) {
  Form().Sizes = {{"Open1", {150, 30}}, {"Print1", {120, 25}}, {"N1", {10, 5}},
                  {"Reopen1", {90, 22}}, {"Exit1", {100, 20}}};
  QMenu* file = OpenFromBar("File1");
  for (const auto& [name, size] : Form().Sizes) {
    const QRect place = file->actionGeometry(Form().Action(name.c_str()));
    EXPECT_EQ(place.height(), size.height()) << name;
    EXPECT_EQ(place.width(), 150 + kCheckMarkRoom) << name;  // a menu's items share the widest width
  }
  // No column for the shortcut texts: the menu is its items and its frame.
  const int frame = file->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, file);
  EXPECT_EQ(file->width(), 150 + kCheckMarkRoom + 2 * frame);
}

TEST_F(MenuHostTest, ThePixelsOfAnOwnerDrawnItemComeFromOnDrawItem) {
  QMenu* file = OpenFromBar("File1");
  QAction* open = Form().Action("Open1");
  const QRect place = file->actionGeometry(open);
  Form().Drawn.clear();
  EXPECT_EQ(PixelAt(file, place.center()), ToQColor(kItemColor));
  ASSERT_FALSE(Form().Drawn.empty());
  EXPECT_EQ(Form().Drawn.front().Rect, Rect(0, 0, place.width(), place.height()));

  file->setActiveAction(open);
  Form().Drawn.clear();
  EXPECT_EQ(PixelAt(file, place.center()), ToQColor(kSelectedColor));
  const auto selected = std::find_if(Form().Drawn.begin(), Form().Drawn.end(), [](const TDrawn& d) { return d.Selected; });
  ASSERT_NE(selected, Form().Drawn.end());
  EXPECT_EQ(selected->Name, "Open1");
}

// A menu rendered into a picture denser than its screen, as one exported at a
// higher resolution is, has its items painted for the picture's ratio rather
// than enlarged from the screen's.
TEST_F(MenuHostTest, ItemsRenderedIntoADenserPicturePaintForItsRatio) {
  QMenu* file = OpenFromBar("File1");
  for (double ratio : {1.0, 2.0, 1.5}) {
    QImage picture(file->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    Form().Drawn.clear();
    QPainter painter(&picture);
    file->render(&painter);
    painter.end();
    ASSERT_FALSE(Form().Drawn.empty());
    for (const TDrawn& drawn : Form().Drawn) EXPECT_EQ(drawn.Ratio, ratio) << drawn.Name;
  }
}

TEST_F(MenuHostTest, ItemsAreMeasuredAgainEachTimeTheirMenuOpens) {
  QMenu* file = OpenFromBar("File1");
  EXPECT_NE(file->actionGeometry(Form().Action("Open1")).height(), 44);
  CloseMenus();
  Form().Sizes["Open1"] = {80, 44};
  file = OpenFromBar("File1");
  EXPECT_EQ(file->actionGeometry(Form().Action("Open1")).height(), 44);
  // Sizes that stay the same are still asked for, once each.
  CloseMenus();
  Form().Measured.clear();
  OpenFromBar("File1");
  EXPECT_EQ(Form().Measured, (std::vector<std::string>{"Open1", "Print1", "N1", "Reopen1", "Exit1"}));
}

// The items' actions stay from one opening to the next; what changed in between shows.
TEST_F(MenuHostTest, AMenuOpenedAgainKeepsItsActionsAndShowsWhatChanged) {
  QMenu* file = OpenFromBar("File1");
  const QList<QAction*> first = file->actions();
  CloseMenus();
  Form().Item("Open1")->SetCaption("&Open again");
  Form().Item("Print1")->SetEnabled(true);
  for (TMenuItem* reopen = Form().Item("Reopen1"); reopen->Count() > 0;) reopen->Items(0)->Free();
  file = OpenFromBar("File1");
  EXPECT_EQ(file->actions(), first);
  EXPECT_EQ(Form().Action("Open1")->text(), "&Open again");
  EXPECT_TRUE(Form().Action("Print1")->isEnabled());
  EXPECT_EQ(Form().Action("Reopen1")->menu(), nullptr);
}

TEST_F(MenuHostTest, DrawMenuBarMeasuresAndPaintsTheBarAtOnce) {
  QAction* file = Form().BarAction("File1");
  Form().Sizes["File1"] = {61, 27};
  Form().Drawn.clear();
  EXPECT_NE(DrawMenuBar(Form().Handle()), 0);
  EXPECT_EQ(Form().Bar()->actionGeometry(file).size(), QSize(61, 27));
  EXPECT_TRUE(std::any_of(Form().Drawn.begin(), Form().Drawn.end(), [](const TDrawn& d) { return d.Name == "File1"; }));
  EXPECT_EQ(PixelAt(Form().Bar(), Form().Bar()->actionGeometry(file).center()), ToQColor(kItemColor));
  // Beside the items the bar shows its own colour.
  EXPECT_EQ(PixelAt(Form().Bar(), QPoint(Form().Bar()->width() - 2, 5)), ToQColor(clMenuBar));

  EXPECT_EQ(DrawMenuBar(nullptr), 0);
  Form().SetMenu(nullptr);
  EXPECT_EQ(DrawMenuBar(Form().Handle()), 0);
}

TEST_F(MenuHostTest, ShortcutsClickEnabledItemsOnly) {
  struct TCase {
    const char* Name;
    Qt::KeyboardModifiers Modifiers;
    Qt::Key Key;
    std::vector<std::string> Expected;
  };
  const TCase cases[] = {
      // The platform clicks the parent items from the top, then the item.
      {"Ctrl+O", Qt::ControlModifier, Qt::Key_O, {"click File1", "click Open1"}},
      {"Ctrl+P on a disabled item", Qt::ControlModifier, Qt::Key_P, {"click File1"}},
      {"Alt+X", Qt::AltModifier, Qt::Key_X, {"click File1", "click Exit1"}},
      {"F2 of the popup menu", Qt::NoModifier, Qt::Key_F2, {"click Popup1"}},
      {"F1 of both menus: the popup menu's first", Qt::NoModifier, Qt::Key_F1, {"click Contents2"}},
      {"no item's key", Qt::ControlModifier, Qt::Key_Q, {}},
  };
  for (const TCase& c : cases) {
    Form().Events.clear();
    QTest::keyClick(Form().Widget(), c.Key, c.Modifiers);
    EXPECT_EQ(Form().Events, c.Expected) << c.Name;
  }
  Form().Item("File1")->SetEnabled(false);
  Form().Events.clear();
  QTest::keyClick(Form().Widget(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_TRUE(Form().Events.empty());
}

TEST_F(MenuHostTest, ANewShortcutWorksAtOnce) {
  Form().Item("Contents1")->SetShortCut(scCtrl | 'K');
  QTest::keyClick(Form().Widget(), Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(Form().Events, std::vector<std::string>{"click Contents1"});
}

TEST_F(MenuHostTest, MenusOpenAndChooseByKeyboard) {
  QTest::keyClick(Form().Widget(), Qt::Key_F, Qt::AltModifier);
  QMenu* file = Form().SubMenu("File1");
  ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  // A menu opened by the keyboard highlights its first item; the disabled one below it does nothing.
  QTest::keyClick(file, Qt::Key_Down);
  QTest::keyClick(file, Qt::Key_Return);
  EXPECT_EQ(Form().Events, std::vector<std::string>{"click File1"});
  QTest::keyClick(file, Qt::Key_Up);
  QTest::keyClick(file, Qt::Key_Return);
  EXPECT_EQ(Form().Events, (std::vector<std::string>{"click File1", "click Open1"}));

  Form().Events.clear();
  QTest::keyClick(Form().Widget(), Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
  QTest::keyClick(file, Qt::Key_X);
  EXPECT_EQ(Form().Events, (std::vector<std::string>{"click File1", "click Exit1"}));
}

TEST_F(MenuHostTest, AClickChoosesAnEnabledItemOnly) {
  QMenu* file = OpenFromBar("File1");
  Form().Events.clear();
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(Form().Action("Print1")).center());
  EXPECT_TRUE(Form().Events.empty());
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(Form().Action("Open1")).center());
  EXPECT_EQ(Form().Events, std::vector<std::string>{"click Open1"});
  EXPECT_FALSE(file->isVisible());
}

TEST_F(MenuHostTest, ARightClickOnTheBackgroundOpensThePopupMenuThere) {
  QWidget* client = Form().ClientWidget();
  const QPoint at(40, 50);
  QTest::mouseClick(Form().Widget()->windowHandle(), Qt::RightButton, {}, client->mapTo(Form().Widget(), at));
  QMenu* popup = Form().Menus().PopupMenuWidget();
  ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }));
  EXPECT_EQ(popup->pos(), client->mapToGlobal(at));
  EXPECT_NE(std::find(Form().Measured.begin(), Form().Measured.end(), "Popup1"), Form().Measured.end());
  EXPECT_EQ(PixelAt(popup, popup->actionGeometry(popup->actions().value(0)).center()), ToQColor(kItemColor));
}

TEST_F(MenuHostTest, RightToLeftMirrorsTheBarAndThePopupMenu) {
  Form().SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(As<TMenu>(Form().FindComponent("MainMenu1"))->BiDiMode(), bdRightToLeft);
  QMenuBar* bar = Form().Bar();
  EXPECT_EQ(bar->layoutDirection(), Qt::RightToLeft);
  EXPECT_GT(bar->actionGeometry(Form().BarAction("File1")).x(), bar->actionGeometry(Form().BarAction("Help1")).x());
  Form().PopupAt(Point(10, 10));
  EXPECT_EQ(Form().Menus().PopupMenuWidget()->layoutDirection(), Qt::RightToLeft);
  CloseMenus();

  Form().SetBiDiMode(bdLeftToRight);
  EXPECT_EQ(Form().Bar()->layoutDirection(), Qt::LeftToRight);
  SetRightToLeftSupported(false);
  Form().SetBiDiMode(bdRightToLeft);
  EXPECT_EQ(Form().Bar()->layoutDirection(), Qt::LeftToRight);
}

TEST_F(MenuHostTest, AnItemsHandlerMayRebuildTheMenuItWasChosenFrom) {
  TMenuForm& form = Form();
  form.Item("Open1")->SetOnClick(TNotifyEvent(nullptr, [&form](TObject*) { form.SetBiDiMode(bdRightToLeft); }, "Mirror"));
  QMenu* file = OpenFromBar("File1");
  QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(form.Action("Open1")).center());
  EXPECT_EQ(form.Bar()->layoutDirection(), Qt::RightToLeft);
  QTest::qWait(0);
  file = OpenFromBar("File1");
  EXPECT_EQ(file->layoutDirection(), Qt::RightToLeft);
}

TEST_F(MenuHostTest, AnOpeningSubmenuGetsAccessKeysAndLosesRedundantSeparators) {
  OpenFromBar("File1");
  QMenu* reopen = Form().SubMenu("Reopen1");
  reopen->popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([reopen] { return reopen->isVisible(); }));
  EXPECT_EQ(Form().Item("File11")->Caption(), "&File1");
  EXPECT_EQ(Form().Item("File21")->Caption(), "F&ile2");
  EXPECT_EQ(Form().Item("File31")->Caption(), "Fi&le3");
  std::vector<bool> shown;
  for (QAction* action : reopen->actions()) shown.push_back(action->isVisible());
  EXPECT_EQ(shown, (std::vector<bool>{false, true, true, true, false, true, false}));
}

TEST_F(MenuHostTest, ManualMenusKeepTheirCaptionsAndSeparators) {
  auto* menu = As<TMenu>(Form().FindComponent("MainMenu1"));
  menu->SetAutoHotkeys(maManual);
  menu->SetAutoLineReduction(maManual);
  OpenFromBar("File1");
  QMenu* reopen = Form().SubMenu("Reopen1");
  reopen->popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([reopen] { return reopen->isVisible(); }));
  EXPECT_EQ(Form().Item("File11")->Caption(), "File1");
  for (QAction* action : reopen->actions()) EXPECT_TRUE(action->isVisible());
}

TEST_F(MenuHostTest, AMenuThatIsNotOwnerDrawnIsDrawnByQtWithShortcutTextsAndImages) {
  auto* menu = As<TMenu>(Form().FindComponent("MainMenu1"));
  menu->SetOwnerDraw(false);
  auto* images = new TImageList(&Form());
  TBitmap picture;
  picture.SetSize(16, 16);
  picture.Canvas()->Brush()->SetColor(clRed);
  picture.Canvas()->FillRect(Rect(0, 0, 16, 16));
  images->Add(&picture, nullptr);
  menu->SetImages(images);
  Form().Item("Open1")->SetImageIndex(0);
  Form().Item("Exit1")->SetRadioItem(true);
  Form().Item("Exit1")->SetChecked(true);
  Form().Measured.clear();
  Form().Drawn.clear();
  OpenFromBar("File1");
  EXPECT_EQ(Form().Action("Open1")->text(), "&Open...\tCtrl+O");
  EXPECT_EQ(Form().Action("Open1")->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
  EXPECT_TRUE(Form().Action("Print1")->icon().isNull());
  EXPECT_TRUE(Form().Action("N1")->isSeparator());
  EXPECT_TRUE(Form().Action("Exit1")->isChecked());
  ASSERT_NE(Form().Action("Exit1")->actionGroup(), nullptr);
  EXPECT_TRUE(Form().Action("Exit1")->actionGroup()->isExclusive());
  EXPECT_TRUE(Form().Measured.empty());
  EXPECT_TRUE(Form().Drawn.empty());

  // Opened again, the radio items keep one exclusive group; an item that left its group leaves it.
  CloseMenus();
  Form().Item("Open1")->SetRadioItem(true);
  Form().Item("Exit1")->SetRadioItem(false);
  OpenFromBar("File1");
  ASSERT_NE(Form().Action("Open1")->actionGroup(), nullptr);
  EXPECT_TRUE(Form().Action("Open1")->actionGroup()->isExclusive());
  EXPECT_EQ(Form().Action("Exit1")->actionGroup(), nullptr);
}

TEST_F(MenuHostTest, ItemsThatComeAndGoShowAtOnce) {
  QMenu* file = OpenFromBar("File1");
  const int before = static_cast<int>(file->actions().size());
  Form().Item("Exit1")->Free();
  EXPECT_EQ(static_cast<int>(file->actions().size()), before - 1);
  auto* added = new TMenuItem(&Form());
  added->SetCaption("&Window");
  Form().Item("Help1")->Parent()->Add(added);
  EXPECT_EQ(Form().Bar()->actions().size(), 3);
  // A submenu whose item goes takes its QMenu with it.
  const TMenuItem* reopen = Form().Item("Reopen1");
  ASSERT_NE(Form().Menus().SubMenuOf(reopen), nullptr);
  Form().Item("Reopen1")->Free();
  EXPECT_EQ(Form().Menus().SubMenuOf(reopen), nullptr);
}

// A "recent files" list filled as its menu opens: the parent's OnClick frees
// the subitems and adds new ones, one with the shortcut that was pressed.
TEST_F(MenuHostTest, AShortcutFindsItsItemAgainAfterAParentRefillsItsSubmenu) {
  TMenuForm& form = Form();
  TMenuItem* file = form.Item("File1");
  form.Item("Open1")->SetShortCut(scCtrl | '1');
  file->SetOnClick(TNotifyEvent(nullptr, [&form, file](TObject*) {
    form.Events.push_back("refill");
    while (file->Count() > 0) file->Items(0)->Free();
    auto* recent = new TMenuItem(&form);
    recent->SetCaption("Recent");
    recent->SetShortCut(scCtrl | '1');
    recent->SetOnClick(TNotifyEvent(nullptr, [&form](TObject*) { form.Events.push_back("click Recent"); }, "Recent"));
    file->Add(recent);
  }, "Refill"));
  QTest::keyClick(form.Widget(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(form.Events, (std::vector<std::string>{"refill", "click Recent"}));
}

// Handlers that let go of the form's menu while the host is opening, filling
// or measuring it: the menu goes from the window, and nothing else happens.
TEST_F(MenuHostTest, AHandlerMayLetGoOfTheMenuWhileItOpens) {
  struct TCase {
    const char* Name;
    bool FreeMenu;        // else the form's menu is set to none
    bool WhileMeasuring;  // Open1's OnMeasureItem, else File1's OnClick
  };
  const TCase cases[] = {
      {"OnClick sets the menu to none", false, false},
      {"OnClick frees the menu", true, false},
      {"OnMeasureItem sets the menu to none", false, true},
      {"OnMeasureItem frees the menu", true, true},
  };
  for (const TCase& c : cases) {
    SetUp();
    TMenuForm& form = Form();
    // Opened before, the menu is measured by the host as it opens again.
    OpenFromBar("File1");
    CloseMenus();
    auto* menu = As<TMainMenu>(form.FindComponent("MainMenu1"));
    const auto letGo = [&form, menu, c] {
      if (form.Menu() != menu) return;
      if (c.FreeMenu) menu->Free();
      else form.SetMenu(nullptr);
    };
    if (c.WhileMeasuring)
      form.Item("Open1")->SetOnMeasureItem(
          TMenuMeasureItemEvent(nullptr, [letGo](TObject*, TCanvas*, int&, int&) { letGo(); }, "LetGo"));
    else
      form.Item("File1")->SetOnClick(TNotifyEvent(nullptr, [letGo](TObject*) { letGo(); }, "LetGo"));
    QTest::keyClick(form.Widget(), Qt::Key_F, Qt::AltModifier);
    QTest::qWait(0);
    EXPECT_EQ(form.Menu(), nullptr) << c.Name;
    EXPECT_EQ(form.Bar(), nullptr) << c.Name;
    EXPECT_EQ(c.FreeMenu, form.FindComponent("MainMenu1") == nullptr) << c.Name;
    CloseMenus();
  }
}

// A submenu that is not showing while its items go keeps nothing of them: when
// Qt lays it out again (after a change of font, or for accessibility) no freed
// item is measured, and no menu is found by the freed item's address.
TEST_F(MenuHostTest, AHiddenSubmenuKeepsNothingOfItemsThatGo) {
  TMenuForm& form = Form();
  OpenFromBar("File1");
  QMenu* reopen = form.SubMenu("Reopen1");
  reopen->popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitFor([reopen] { return reopen->isVisible(); }));
  CloseMenus();

  form.Item("File21")->SetOnMeasureItem(TMenuMeasureItemEvent(
      nullptr, [&form](TObject*, TCanvas*, int&, int&) { form.Measured.push_back("File21"); }, "Count"));
  form.Item("File21")->Free();
  form.Measured.clear();
  QEvent fontChange(QEvent::FontChange);
  QApplication::sendEvent(reopen, &fontChange);
  (void)reopen->sizeHint();
  EXPECT_TRUE(form.Measured.empty()) << "a freed item was measured";

  // An item freed by a handler loses its menu at once: a new item made in its
  // place by the same handler must not find the old one.
  TMenuItem* file = form.Item("File1");
  bool forgotten = false;
  file->SetOnClick(TNotifyEvent(nullptr, [&form, &forgotten](TObject*) {
    const TMenuItem* old = form.Item("Reopen1");
    if (!old) return;
    delete old;
    forgotten = form.Menus().SubMenuOf(old) == nullptr;
  }, "Free"));
  OpenFromBar("File1");
  EXPECT_TRUE(forgotten);
}

// Handlers that Qt raises while it lays out or paints a menu may add items to
// it: the menu shows them once Qt is done.
TEST_F(MenuHostTest, AHandlerRaisedByQtsLayoutOrPaintMayAddItems) {
  struct TCase {
    const char* Name;
    bool WhilePainting;  // Open1's OnDrawItem, else its OnMeasureItem
  };
  for (const TCase& c : {TCase{"measuring", false}, TCase{"painting", true}}) {
    SetUp();
    TMenuForm& form = Form();
    TMenuItem* file = form.Item("File1");
    bool added = false;
    const auto addItems = [&form, file, &added] {
      if (added) return;
      added = true;
      for (const char* caption : {"One", "Two", "Three"}) {
        auto* item = new TMenuItem(&form);
        item->SetCaption(caption);
        file->Add(item);
      }
      form.Item("Exit1")->Free();
    };
    if (c.WhilePainting)
      form.Item("Open1")->SetOnDrawItem(
          TMenuDrawItemEvent(nullptr, [addItems](TObject*, TCanvas*, TRect, bool) { addItems(); }, "Add"));
    else
      form.Item("Open1")->SetOnMeasureItem(
          TMenuMeasureItemEvent(nullptr, [addItems](TObject*, TCanvas*, int&, int&) { addItems(); }, "Add"));
    QMenu* menu = OpenFromBar("File1");
    ASSERT_TRUE(QTest::qWaitFor([&added] { return added; })) << c.Name;
    QTest::qWait(0);
    menu->repaint();
    EXPECT_EQ(menu->actions().size(), file->Count()) << c.Name;
    EXPECT_EQ(menu->actions().constLast()->text().remove('&'), "Three") << c.Name;
    CloseMenus();
  }
}

// The submenu arrow as it looks pointing right ('#' is drawn), its left column
// 9 pixels before the item's right edge, its middle row the item's middle.
constexpr std::array<const char*, 7> kArrowPicture{"#...", "##..", "###.", "####", "###.", "##..", "#..."};
constexpr int kArrowLeftFromRight = 9;

// Whether the arrow covers (x, y) of a width x height item, pointing left in a right-to-left menu.
bool ArrowCovers(int x, int y, int width, int height, bool rightToLeft) {
  const int column = rightToLeft ? kArrowLeftFromRight - 1 - x : x - (width - kArrowLeftFromRight);
  const int row = y - (height - static_cast<int>(kArrowPicture.size())) / 2;
  if (column < 0 || column >= 4 || row < 0 || row >= static_cast<int>(kArrowPicture.size())) return false;
  return kArrowPicture[static_cast<size_t>(row)][column] == '#';
}

// A drop-down item that opens a submenu shows the platform's arrow on top of
// its owner drawing, in the colour its caption was drawn in; every other pixel
// of the item stays the owner's.
TEST_F(MenuHostTest, ASubmenuItemShowsItsArrowInTheCaptionColourOverItsOwnerDrawing) {
  struct TCase {
    bool RightToLeft;
    bool Selected;
  };
  for (const TCase c : {TCase{false, false}, TCase{false, true}, TCase{true, false}, TCase{true, true}}) {
    SCOPED_TRACE(std::string(c.RightToLeft ? "right-to-left" : "left-to-right") + (c.Selected ? ", selected" : ""));
    Form().SetBiDiMode(c.RightToLeft ? bdRightToLeft : bdLeftToRight);
    Form().Sizes = {{"Reopen1", {90, 21}}};
    QMenu* file = OpenFromBar("File1");
    if (c.Selected) file->setActiveAction(Form().Action("Reopen1"));
    const QRect place = file->actionGeometry(Form().Action("Reopen1"));
    const QImage shot = file->grab().toImage();
    const QColor fill = ToQColor(c.Selected ? kSelectedColor : kItemColor);
    const QColor arrow = ToQColor(c.Selected ? kSelectedTextColor : kTextColor);
    int arrowPixels = 0;
    int wrongPixels = 0;
    for (int y = 0; y < place.height(); ++y)
      for (int x = 0; x < place.width(); ++x) {
        const bool covered = ArrowCovers(x, y, place.width(), place.height(), c.RightToLeft);
        arrowPixels += covered;
        wrongPixels += shot.pixelColor(place.topLeft() + QPoint(x, y)) != (covered ? arrow : fill);
      }
    EXPECT_EQ(arrowPixels, 16);
    EXPECT_EQ(wrongPixels, 0);
    // Items without subitems get no arrow.
    const QRect open = file->actionGeometry(Form().Action("Open1"));
    EXPECT_EQ(shot.pixelColor(open.topLeft() + QPoint(open.width() - kArrowLeftFromRight, open.height() / 2)),
              ToQColor(kItemColor));
    CloseMenus();
  }
}

TEST_F(MenuHostTest, TheMenuBarShowsNoArrowsOnItsItems) {
  Form().Sizes = {{"File1", {40, 21}}};
  EXPECT_NE(DrawMenuBar(Form().Handle()), 0);
  const QRect place = Form().Bar()->actionGeometry(Form().BarAction("File1"));
  const QImage shot = Form().Bar()->grab().toImage();
  for (int x = 0; x < place.width(); ++x)
    EXPECT_EQ(shot.pixelColor(place.topLeft() + QPoint(x, place.height() / 2)), ToQColor(kItemColor)) << x;
}

// Owner-drawn drop-downs and popups have a one-pixel frame in clBtnShadow
// round their items, which keep their measured sizes.
TEST_F(MenuHostTest, AnOwnerDrawnMenuHasAOnePixelFrameOutsideItsItems) {
  Form().Sizes = {{"Open1", {150, 30}}, {"Popup1", {120, 20}}};
  const auto expectFramed = [](QMenu* menu) {
    const QImage shot = menu->grab().toImage();
    const QRect outline = shot.rect();
    const QColor frame = ToQColor(clBtnShadow);
    const QPoint middle = outline.center();
    for (const QPoint onFrame : {outline.topLeft(), outline.topRight(), outline.bottomLeft(), outline.bottomRight(),
                                 QPoint(middle.x(), 0), QPoint(middle.x(), outline.bottom()), QPoint(0, middle.y()),
                                 QPoint(outline.right(), middle.y())})
      EXPECT_EQ(shot.pixelColor(onFrame), frame) << onFrame.x() << "," << onFrame.y();
    const QRect first = menu->actionGeometry(menu->actions().value(0));
    EXPECT_EQ(first.topLeft(), QPoint(1, 1));
    EXPECT_EQ(menu->width(), first.width() + 2);
    EXPECT_EQ(shot.pixelColor(first.topLeft()), ToQColor(kItemColor));
  };
  QMenu* file = OpenFromBar("File1");
  expectFramed(file);
  EXPECT_EQ(file->actionGeometry(Form().Action("Open1")).size(), QSize(150 + kCheckMarkRoom, 30));
  CloseMenus();
  Form().PopupAt(Point(10, 10));
  expectFramed(Form().Menus().PopupMenuWidget());
}

// Two windows may show one menu: each follows its changes, and the menu, even
// deleted without Free, leaves both.
// A menu too tall for the screen lays its items out in columns; beside the
// last column's items it shows the menu's background.
TEST_F(MenuHostTest, AnOwnerDrawnMenuShowsItsBackgroundBesideItsItems) {
  TMenuItem* file = Form().Item("File1");
  for (int i = 0; i < 60; ++i) {
    auto* item = new TMenuItem(&Form());
    item->SetName("Many" + std::to_string(i));
    item->SetCaption("Many");
    item->SetOnMeasureItem(Form().Item("Open1")->OnMeasureItem());
    item->SetOnDrawItem(Form().Item("Open1")->OnDrawItem());
    Form().Sizes[item->Name()] = {40, 27};
    file->Add(item);
  }
  QMenu* menu = OpenFromBar("File1");
  const QRect last = menu->actionGeometry(menu->actions().constLast());
  ASSERT_GT(last.left(), 0) << "the items fill more than one column";
  ASSERT_LT(last.bottom() + 2, menu->height() - 2) << "the last column leaves room";

  QImage panel(menu->size(), QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&panel);
  QStyleOptionMenuItem option;
  option.initFrom(menu);
  option.rect = menu->rect();
  qobject_cast<QProxyStyle*>(menu->style())->baseStyle()->drawPrimitive(QStyle::PE_PanelMenu, &option, &painter);
  painter.end();
  const QPoint beside(last.center().x(), last.bottom() + 2);
  EXPECT_EQ(PixelAt(menu, beside), panel.pixelColor(beside));
}

// Items alternating between sizes find their bitmaps again, and a new size
// takes over the bitmap used longest ago once a few are kept.
TEST(MenuItemBitmapsTest, RecentSizesKeepTheirBitmapsAndFewAreKept) {
  TMenuItemBitmaps bitmaps;
  const auto sized = [&](int width, int height) {
    TBitmap& bitmap = bitmaps.Sized(width, height);
    EXPECT_EQ(bitmap.Width(), width);
    EXPECT_EQ(bitmap.Height(), height);
    return &bitmap;
  };
  TBitmap* item = sized(40, 20);
  TBitmap* separator = sized(40, 9);
  EXPECT_NE(item, separator);
  EXPECT_EQ(sized(40, 20), item);
  EXPECT_EQ(sized(40, 9), separator);
  TBitmap* twoLines = sized(40, 33);
  EXPECT_EQ(sized(40, 20), item);
  EXPECT_EQ(sized(80, 20), separator) << "the size used longest ago gives way";
  EXPECT_EQ(sized(40, 33), twoLines);
}

// An item larger than any screen, rendered into a picture eight times as dense,
// is painted within bounded memory and still shows where the picture reaches.
TEST(MenuItemPictureTest, AnItemLargerThanAnyScreenIsPaintedWithinBoundedMemory) {
  constexpr double kRatio = 8;
  constexpr int kSide = 6000;
  QImage picture(QSize(64, 64), QImage::Format_ARGB32_Premultiplied);
  picture.setDevicePixelRatio(kRatio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  TMenuItemBitmaps bitmaps;
  TCanvas* painted = nullptr;
  PaintMenuItemPicture(bitmaps, QRect(0, 0, kSide, kSide), QFont(), {}, painter, [&](TCanvas& canvas, const TRect& rect) {
    canvas.Brush()->SetColor(clRed);
    canvas.FillRect(rect);
    painted = &canvas;
  });
  painter.end();
  ASSERT_NE(painted, nullptr);
  const QImage& device = painted->DevicePicture();
  EXPECT_LE(static_cast<double>(device.width()) * device.height(), 64.0 * 1024 * 1024);
  EXPECT_GT(device.devicePixelRatio(), 1) << "the item is still painted for a ratio above 1";
  EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(63, 63), qRgb(255, 0, 0));
}

// Qt may stretch an item far wider than any screen (to a menu made wide by
// another item): it is painted up to the largest item from its leading edge.
TEST(MenuItemPictureTest, AStretchedItemIsPaintedFromItsLeadingEdge) {
  constexpr int kStretched = 1'800'000;
  for (const bool rightToLeft : {false, true}) {
    SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
    QImage picture(QSize(50, 20), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QRect place(rightToLeft ? 50 - kStretched : 0, 0, kStretched, 20);
    TMenuItemBitmaps bitmaps;
    int paintedWidth = 0;
    PaintMenuItemPicture(bitmaps, place, QFont(), {.RightToLeft = rightToLeft}, painter,
                         [&](TCanvas& canvas, const TRect& rect) {
                           canvas.Brush()->SetColor(clRed);
                           canvas.FillRect(rect);
                           paintedWidth = rect.Right - rect.Left;
                         });
    painter.end();
    EXPECT_GT(paintedWidth, 0);
    EXPECT_LE(paintedWidth, 4096);
    EXPECT_EQ(picture.pixel(rightToLeft ? 49 : 0, 10), qRgb(255, 0, 0));
  }
}

TEST_F(MenuHostTest, TwoWindowsShowOneMenuAndBothFollowIt) {
  TOwned<TMenuForm> other(NewForm<TMenuForm>(nullptr));
  auto* shared = As<TMainMenu>(Form().FindComponent("MainMenu1"));
  other->SetMenu(shared);
  other->Show();
  const auto barActions = [](const TMenuForm& f) { return f.Bar()->actions().size(); };
  ASSERT_EQ(barActions(*other), barActions(Form()));

  Form().Item("Help1")->Free();
  EXPECT_EQ(barActions(Form()), 1);
  EXPECT_EQ(barActions(*other), 1) << "the second window heard of the change too";
  other->Bar()->actions().value(0)->trigger();

  delete shared;
  EXPECT_EQ(Form().Menu(), nullptr);
  EXPECT_EQ(other->Menu(), nullptr);
}

}  // namespace
