// Which action a style sees behind each painted menu item: its own, however
// alike the items look, however many there are, and whatever a painting
// handler does to the menu meanwhile.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "vcl/qtcompat/MenuOptionTagging.h"

namespace {

// A menu whose options carry their action, and that counts how often the
// geometry of an action is looked up (a walk of the menu's actions in Qt 5).
class TTaggedMenu : public qtcompat::TTaggingMenuWidget<QMenu> {
 public:
  void TagMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const override {
    Option.styleObject = const_cast<QAction*>(&Action);
  }
#if QT_VERSION_MAJOR < 6
  QRect MenuActionGeometry(const QAction& Action) const override {
    ++geometry_lookups_;
    return TTaggingMenuWidget::MenuActionGeometry(Action);
  }
#endif
  mutable int geometry_lookups_ = 0;
};

struct TPaintedItem {
  QRect Rect;
  const QObject* Action;  // compared with the menu's actions before it is used
};

// Records each painted menu item with the action its option was tagged with;
// OnPaint runs as each item is painted, as an item's handler would.
class TRecordingStyle : public QProxyStyle {
 public:
  TRecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override {
    QStyleOptionMenuItem copy;
    const QStyleOption* option = qtcompat::TaggedForPainting(Element, Option, Widget, copy);
    if (Element == CE_MenuItem) {
      painted.push_back({option->rect, option->styleObject});
      if (OnPaint) OnPaint();
    }
    QProxyStyle::drawControl(Element, option, Painter, Widget);
  }

  std::function<void()> OnPaint;
  mutable std::vector<TPaintedItem> painted;
};

class MenuOptionTaggingTest : public testing::Test {
 protected:
  void SetUp() override { menu_.setStyle(&style_); }
  void TearDown() override { menu_.setStyle(nullptr); }

  // Items whose options are all alike, so only their places tell them apart.
  void AddAlikeItems(int Count) {
    for (int i = 0; i < Count; ++i) menu_.addAction(QStringLiteral("Same"));
  }

  // Paints the whole menu once, as it is shown.
  void Paint() {
    style_.painted.clear();
    menu_.geometry_lookups_ = 0;
    menu_.resize(menu_.sizeHint());
    (void)menu_.grab();
  }

  // Every item painted was tagged with the menu's action whose place it was painted in.
  void ExpectEachItemTaggedWithItsOwnAction() {
    const QList<QAction*> actions = menu_.actions();
    for (const TPaintedItem& item : style_.painted) {
      const auto action = std::find(actions.begin(), actions.end(), item.Action);
      ASSERT_NE(action, actions.end()) << "the item at " << item.Rect.x() << "," << item.Rect.y()
                                       << " was tagged with no action of the menu";
      EXPECT_EQ(menu_.actionGeometry(*action), item.Rect);
    }
  }

  // ... and each visible action was painted.
  void ExpectEachVisibleActionPainted() {
    const QList<QAction*> actions = menu_.actions();
    EXPECT_EQ(style_.painted.size(), static_cast<size_t>(std::count_if(actions.begin(), actions.end(),
                                                                       [](QAction* a) { return a->isVisible(); })));
    ExpectEachItemTaggedWithItsOwnAction();
  }

  TRecordingStyle style_;
  TTaggedMenu menu_;
};

TEST_F(MenuOptionTaggingTest, EachPaintedItemIsTaggedWithItsOwnAction) {
  struct TCase {
    const char* Name;
    int AlikeItems;
    bool HiddenAndSeparators;
  };
  // Many items lay out in several columns.
  const TCase cases[] = {{"a few alike", 3, false}, {"alike with hidden and separators", 12, true},
                         {"several columns", 400, true}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    menu_.clear();
    AddAlikeItems(test.AlikeItems);
    if (test.HiddenAndSeparators) {
      menu_.insertSeparator(menu_.actions().at(1));
      menu_.actions().at(2)->setVisible(false);
      menu_.addSeparator();
      menu_.addAction(QStringLiteral("Same"));
    }
    Paint();
    ExpectEachVisibleActionPainted();
  }
}

TEST_F(MenuOptionTaggingTest, AnItemDeletedWhileTheMenuPaintsLeavesTheOthersTaggedWithTheirOwn) {
  menu_.addAction(QStringLiteral("First"));
  QPointer<QAction> doomed = menu_.addAction(QStringLiteral("Doomed"));
  AddAlikeItems(5);
  style_.OnPaint = [&] { delete doomed.data(); };
  Paint();
  style_.OnPaint = nullptr;
  ASSERT_TRUE(doomed.isNull());
  style_.painted.erase(style_.painted.begin());  // the first item was painted before the deletion
  ExpectEachItemTaggedWithItsOwnAction();
}

// Qt 5 walks a menu's actions for the geometry of each: looked up once per
// action and paint, a paint stays linear in the items instead of cubic.
TEST_F(MenuOptionTaggingTest, APaintLooksEachActionsGeometryUpAtMostOnce) {
#if QT_VERSION_MAJOR >= 6
  GTEST_SKIP() << "Qt 6 tags each option as the menu fills it, without looking geometry up";
#else
  constexpr int kItems = 600;
  AddAlikeItems(kItems);
  for (int paint = 0; paint < 2; ++paint) {
    Paint();
    EXPECT_LE(menu_.geometry_lookups_, kItems) << "paint " << paint;
    ExpectEachVisibleActionPainted();
  }
#endif
}

}  // namespace
