// Memory over a long session of the demonstration window: every menu it has is
// opened and closed again by synthetic mouse and keyboard input, measured and
// painted each time; after a warm-up, a thousand rounds make resident memory
// grow by less than 1 MB. Run under
// LeakSanitizer, the same session shows that nothing of the project's own is
// lost.
//
// The session runs on an X server (Xvfb), as the program does on a desktop:
// Qt gives a popup menu a new native window each time it is shown, and the
// headless platform keeps a record of every native window it ever showed, which
// would make memory grow by itself. What still grows here belongs to Qt: about
// 0.6 KB a round of its focus-window signal connections, one per activation of
// a menu window.

#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "demo/Unit1.h"
#include "tests/ResidentMemory.h"
#include "vcl/MenuHost.h"

namespace {

using residentmemory::kSanitized;
using residentmemory::ResidentBytes;

constexpr int kWarmUpRounds = 20;
constexpr int kRounds = 1000;
constexpr int64_t kAllowedGrowth = 1 << 20;
constexpr int kOpenTimeoutMs = 5000;

class DemoMemoryTest : public testing::Test {
 protected:
  void SetUp() override {
    form_.reset(NewForm<TForm1>(nullptr));
    form_->Show();
    form_->Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
    CollectSubMenuItems(form_->MainMenu1->Items(), barSubMenus_);
    CollectSubMenuItems(form_->PopupMenu1->Items(), popupSubMenus_);
    ASSERT_FALSE(barSubMenus_.empty());
    for (TMenu* menu : {static_cast<TMenu*>(form_->MainMenu1), static_cast<TMenu*>(form_->PopupMenu1)})
      CountOwnerDrawing(menu->Items());
  }

  // Counts the measure and draw calls of Parent's subitems on their way to the
  // handlers they had, so that the session shows it really measured and painted.
  void CountOwnerDrawing(TMenuItem* Parent) {
    for (int i = 0; i < Parent->Count(); ++i) {
      TMenuItem* item = Parent->Items(i);
      const TMenuMeasureItemEvent measure = item->OnMeasureItem();
      item->SetOnMeasureItem(TMenuMeasureItemEvent(
          measure.Data(),
          [this, measure](TObject* Sender, TCanvas* ACanvas, int& Width, int& Height) {
            ++measured_;
            measure(Sender, ACanvas, Width, Height);
          },
          measure.Name()));
      const TMenuDrawItemEvent draw = item->OnDrawItem();
      item->SetOnDrawItem(TMenuDrawItemEvent(
          draw.Data(),
          [this, draw](TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected) {
            ++drawn_;
            draw(Sender, ACanvas, ARect, Selected);
          },
          draw.Name()));
      CountOwnerDrawing(item);
    }
  }
  void TearDown() override {
    CloseMenus();
    form_.reset();
  }

  // The items that open a menu of their own, each after its parent.
  static void CollectSubMenuItems(TMenuItem* Parent, std::vector<TMenuItem*>& Found) {
    for (int i = 0; i < Parent->Count(); ++i) {
      TMenuItem* item = Parent->Items(i);
      if (item->Count() == 0) continue;
      Found.push_back(item);
      CollectSubMenuItems(item, Found);
    }
  }

  // A submenu opens from a timer soon after the click: the events are polled
  // every millisecond, as a wait in steps of ten would make the session slow.
  static QMenu* WaitShown(QMenu* Menu) {
    if (!Menu) return nullptr;
    QElapsedTimer waited;
    waited.start();
    while (!Menu->isVisible() && waited.elapsed() < kOpenTimeoutMs) {
      QCoreApplication::processEvents();
      QThread::msleep(1);
    }
    return Menu->isVisible() ? Menu : nullptr;
  }

  // Clicks down the chain of items from the bar (or the popup menu) to Item's menu.
  QMenu* Open(TMenuItem* Item) {
    std::vector<TMenuItem*> chain;
    for (TMenuItem* each = Item; each->Parent(); each = each->Parent()) chain.insert(chain.begin(), each);
    TFormMenus& menus = form_->Menus();
    QMenu* menu = nullptr;
    size_t next = 0;
    if (Is<TMainMenu>(Item->GetParentMenu())) {
      QMenuBar* bar = menus.MenuBar();
      TMenuItem* barItem = chain[next++];
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(bar->actions().at(IndexOf(barItem))).center());
      menu = WaitShown(menus.SubMenuOf(barItem));
    } else {
      QWidget* client = form_->ClientWidget();
      const QPoint at(client->width() - 20, client->height() - 20);
      QContextMenuEvent click(QContextMenuEvent::Mouse, at, client->mapToGlobal(at));
      QApplication::sendEvent(client, &click);
      menu = WaitShown(menus.PopupMenuWidget());
    }
    // Submenus open from the keyboard: the mouse would wait for the hover delay.
    while (menu && next < chain.size()) {
      TMenuItem* parent = chain[next++];
      menu->setActiveAction(menu->actions().at(IndexOf(parent)));
      QTest::keyClick(menu, Qt::Key_Right);
      menu = WaitShown(menus.SubMenuOf(parent));
    }
    return menu;
  }

  static int IndexOf(TMenuItem* Item) { return Item->Parent()->IndexOf(Item); }

  // Escape closes the open menus one by one, as a person would. The event loop
  // then deletes what was retired with deleteLater, as the program's loop does
  // between two user actions.
  static void CloseMenus() {
    while (QWidget* popup = QApplication::activePopupWidget()) QTest::keyClick(popup, Qt::Key_Escape);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Opens every menu once, highlights its first item and paints it, then closes it.
  void OpenEveryMenu() {
    QMenu* popup = Open(form_->PopupMenu1->Items());
    ASSERT_NE(popup, nullptr);
    ShowHighlighted(*popup);
    CloseMenus();
    for (const std::vector<TMenuItem*>* items : {&barSubMenus_, &popupSubMenus_})
      for (TMenuItem* item : *items) {
        QMenu* menu = Open(item);
        ASSERT_NE(menu, nullptr) << item->Name();
        ShowHighlighted(*menu);
        CloseMenus();
      }
  }

  static void ShowHighlighted(QMenu& Menu) {
    Menu.setActiveAction(Menu.actions().at(0));
    QCoreApplication::processEvents();
  }

  TOwned<TForm1> form_;
  int64_t measured_ = 0;
  int64_t drawn_ = 0;
  std::vector<TMenuItem*> barSubMenus_;
  std::vector<TMenuItem*> popupSubMenus_;
};

TEST_F(DemoMemoryTest, OpeningEveryMenuAThousandTimesKeepsMemoryFlat) {
  for (int round = 0; round < kWarmUpRounds; ++round) ASSERT_NO_FATAL_FAILURE(OpenEveryMenu());
  const int64_t before = ResidentBytes();
  measured_ = drawn_ = 0;
  for (int round = 0; round < kRounds; ++round) ASSERT_NO_FATAL_FAILURE(OpenEveryMenu()) << "round " << round;
  const int64_t growth = ResidentBytes() - before;
  // Each round opens more menus than there are rounds' worth of single items.
  EXPECT_GT(measured_, kRounds);
  EXPECT_GT(drawn_, kRounds);
  RecordProperty("ResidentGrowthBytes", std::to_string(growth));
  if (!kSanitized) EXPECT_LT(growth, kAllowedGrowth);
}

}  // namespace
