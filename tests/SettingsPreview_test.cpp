// The settings program's preview: its bars and context menu can be used by
// mouse and keyboard, its sample sheet shows whole at any size, and every
// colour of the settings shows on it.

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

#include "component/KelvMenu3.h"
#include "settings/SettingsPreview.h"

namespace {

// A preview is shown in a real window, sent key, mouse and context menu events, and then checked
// for the menu that opened or the pixels it drew. Menus open through the event loop, so the tests
// wait for a state with a time limit instead of looking at once. An open popup is shared by the
// whole application, so each one has to be closed before the next is awaited. The sheet is tested
// by its place within the window and by comparing grabbed images.
constexpr int kWaitMilliseconds = 5000;

// Gives null both when no popup is open and when the open one is not a menu.
QMenu* OpenPopup() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// Closing a submenu can leave its parent as the active popup, so this repeats until none is left.
void CloseMenus() {
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

struct TShownPreview {
  TShownPreview() {
    preview.resize(900, 600);
    preview.show();
    preview.activateWindow();
    QApplication::setActiveWindow(&preview);
    // Alt+F is a shortcut and needs an active window, so no test may send keys before this.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
  }
  // The body runs before the member is destroyed, so the menus close while the preview that owns
  // the bars still exists.
  ~TShownPreview() { CloseMenus(); }
  TSettingsPreview preview;
};

TEST(SettingsPreview, BarsOpenTheirMenusByKeyboardAndMouse) {
  TShownPreview shown;
  QMenuBar& bar = *shown.preview.MenuBar();
  // The key goes to the preview and not to the bar, so the bar has to pick it up as a shortcut of
  // the window.
  QTest::keyClick(&shown.preview, Qt::Key_F, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([] { return OpenPopup() != nullptr; }, kWaitMilliseconds)) << "Alt+F opens File";
  EXPECT_EQ(OpenPopup(), bar.actions().at(0)->menu());
  QTest::keyClick(OpenPopup(), Qt::Key_Right);
  EXPECT_TRUE(QTest::qWaitFor([&] { return OpenPopup() == bar.actions().at(1)->menu(); }, kWaitMilliseconds))
      << "Right goes on to Edit";
  QTest::keyClick(OpenPopup(), Qt::Key_Escape);
  CloseMenus();
  QTest::keyClick(&shown.preview, Qt::Key_Alt);
  // Alt alone is the first bar's, as in every program (a headless Qt 5 gives no widget the focus).
  if (QWidget* focused = QApplication::focusWidget()) EXPECT_EQ(focused, &bar);
  // Takes the bar out of keyboard mode again, so that the clicks below start from a bar at rest.
  QTest::keyClick(&bar, Qt::Key_Escape);
  for (QMenuBar* which : {&bar, shown.preview.MirroredMenuBar()}) {
    QAction* view = which->actions().at(2);
    // The place is asked of the bar being clicked, since the same entry lies elsewhere in the
    // mirrored one.
    QTest::mouseClick(which, Qt::LeftButton, Qt::NoModifier, which->actionGeometry(view).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return OpenPopup() == view->menu(); }, kWaitMilliseconds)) << "a click opens View";
    CloseMenus();
  }
}

TEST(SettingsPreview, SubmenusOpenAndThePointerSelects) {
  TShownPreview shown;
  QMenu& file = *shown.preview.MenuBar()->actions().at(0)->menu();
  // Opens File from code, so that this test depends on neither keys nor clicks.
  shown.preview.MenuBar()->setActiveAction(file.menuAction());
  ASSERT_TRUE(QTest::qWaitFor([&] { return file.isVisible(); }, kWaitMilliseconds));
  QAction* reopen = nullptr;
  for (QAction* action : file.actions())
    if (action->menu()) reopen = action;
  ASSERT_TRUE(reopen);
  // The pointer comes to rest on Reopen (sent, as a headless Qt 5 moves no pointer).
  const QPoint onReopen = file.actionGeometry(reopen).center();
  // No button is held, which makes this a hover; the submenu opens after a delay of the style,
  // hence the separate wait for it.
  QMouseEvent move(QEvent::MouseMove, QPointF(onReopen), QPointF(file.mapToGlobal(onReopen)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&file, &move);
  EXPECT_TRUE(QTest::qWaitFor([&] { return file.activeAction() == reopen; }, kWaitMilliseconds));
  EXPECT_TRUE(QTest::qWaitFor([&] { return reopen->menu()->isVisible(); }, kWaitMilliseconds));
}

TEST(SettingsPreview, RightClickOpensTheContextMenu) {
  TShownPreview shown;
  // In the preview's own coordinates; the event needs the same point on the screen as well.
  const QPoint below = shown.preview.SheetPlace().center();
  QContextMenuEvent click(QContextMenuEvent::Mouse, below, shown.preview.mapToGlobal(below));
  QApplication::sendEvent(&shown.preview, &click);
  EXPECT_TRUE(QTest::qWaitFor([&] { return OpenPopup() == shown.preview.ContextMenu(); }, kWaitMilliseconds));
}

TEST(SettingsPreview, SheetShowsWholeAtAnySize) {
  TSettingsPreview preview;
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  // One preview goes through wide, tall, flat and tiny sizes in turn, so the sheet has to shrink
  // and also grow again.
  for (const QSize size : {QSize(1200, 900), QSize(560, 700), QSize(900, 300), QSize(300, 450), QSize(160, 160)}) {
    SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
    preview.resize(size);
    QApplication::processEvents();
    const QRect place = preview.SheetPlace();
    EXPECT_TRUE(preview.rect().contains(place)) << place.width() << "x" << place.height();
    // A sheet scaled down to nothing would not show whole, so its place must have an area too.
    EXPECT_FALSE(place.isEmpty());
  }
}

// The sheet's pixels with Painter's settings.
QImage Sheet(TSettingsPreview& Preview, const TKelvMenu& Painter) {
  // The grab paints the preview at once, so the image already has these settings without a wait.
  Preview.Show(Painter);
  return Preview.grab(Preview.SheetPlace()).toImage();
}

TEST(SettingsPreview, EveryColourShowsOnTheSheet) {
  TSettingsPreview preview;
  preview.resize(1000, 800);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  const TKelvMenu defaults(nullptr);
  const QImage before = Sheet(preview, defaults);
  for (const char* property : {"BackColor", "ImageBackColor", "LineColor", "TextColor", "DisableTextColor",
                               "CheckColor", "SelectedBackColor", "SelectedBorderColor", "SelectedTextColor",
                               "SelectedCheckColor", "ShadowColor"}) {
    SCOPED_TRACE(property);
    // A new painter for each colour, so that a difference comes from this property alone and not
    // from an earlier one.
    TKelvMenu painter(nullptr);
    // The lowest byte is red: 0x7F00FF has red FF, green 00 and blue 7F. Setting it by name
    // through the property table lets one loop serve all the colours.
    TKelvMenu::StaticClass().FindProp(property)->SetOrd(painter, 0x7F00FF);  // #ff007f
    // One differing pixel is enough, so this shows that the colour is used somewhere, not that it
    // is in the right place.
    EXPECT_NE(Sheet(preview, painter), before);
  }
}

}  // namespace
