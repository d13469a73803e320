#pragma once
// Which QAction a menu item's style option stands for.
//
// The menu host's style measures and paints an item through its action, so it
// needs the action behind each QStyleOptionMenuItem that Qt hands it. In Qt 6,
// QMenu::initStyleOption and QMenuBar::initStyleOption are virtual: a host
// widget tags each option as Qt fills it, and the style reads the tag. In
// Qt 5 they are not, and the style finds the action itself
// (TaggedMenuOption): a painted item's rectangle lies within its action's
// geometry, and Qt measures a widget's items in the order of its actions, so
// a measured option is matched against the options of the widget's actions,
// from the one after the last match on. Either way the style then sees the
// option tagged by the widget's own TagMenuOption.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyleOptionMenuItem>

#if QT_VERSION_MAJOR < 6
#include <map>
#include <optional>
#include <tuple>
#endif

namespace qtcompat {

// A menu or menu bar widget that adds to its items' options what its style needs.
class TMenuOptionTagger {
 public:
  virtual ~TMenuOptionTagger() = default;
  // Adds to Option, as Qt filled it for Action, what the style needs to know.
  virtual void TagMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const = 0;

#if QT_VERSION_MAJOR < 6
  // The option Qt fills for Action, untagged.
  virtual void InitMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const = 0;
  // Where Action's item is in the widget.
  virtual QRect MenuActionGeometry(const QAction& Action) const = 0;

  // A visible action's item rectangle as left, top, width and height.
  using TRectKey = std::tuple<int, int, int, int>;
  using TActionsByRect = std::map<TRectKey, const QAction*>;

 protected:
  // While the widget paints, its items hold still: their actions are indexed
  // by geometry once for the whole paint, because Qt 5 looks each action's
  // geometry up by walking the widget's actions.
  class TPaintPass {
   public:
    explicit TPaintPass(TMenuOptionTagger& Tagger);
    ~TPaintPass();
    TPaintPass(const TPaintPass&) = delete;
    TPaintPass& operator=(const TPaintPass&) = delete;

   private:
    TMenuOptionTagger& tagger_;
    bool was_painting_;
  };
  // Actions added, changed or deleted while a paint runs (by a handler it calls) are indexed anew.
  void ForgetPaintedActions() { painted_actions_.reset(); }

 private:
  friend const QStyleOption* TaggedForMeasuring(QStyle::ContentsType, const QStyleOption*, const QWidget*,
                                                QStyleOptionMenuItem&);
  friend const QStyleOption* TaggedForPainting(QStyle::ControlElement, const QStyleOption*, const QWidget*,
                                               QStyleOptionMenuItem&);
  friend const QAction* MeasuredAction(const TMenuOptionTagger&, const QStyleOptionMenuItem&, const QWidget&);
  friend const QAction* PaintedAction(const TMenuOptionTagger&, const QRect&, const QWidget&);
  // The index of the action after the last one measured.
  mutable qsizetype measure_cursor_ = 0;
  bool painting_ = false;
  // The visible actions by their items' rectangles, for the paint under way.
  mutable std::optional<TActionsByRect> painted_actions_;
#endif
};

// A QMenu or QMenuBar whose items' options its TagMenuOption tags.
template <class MenuWidget>
class TTaggingMenuWidget : public MenuWidget, public TMenuOptionTagger {
 public:
  using MenuWidget::MenuWidget;

#if QT_VERSION_MAJOR >= 6
 protected:
  void initStyleOption(QStyleOptionMenuItem* Option, const QAction* Action) const override {
    MenuWidget::initStyleOption(Option, Action);
    TagMenuOption(*Option, *Action);
  }
#else
  void InitMenuOption(QStyleOptionMenuItem& Option, const QAction& Action) const override {
    MenuWidget::initStyleOption(&Option, &Action);
  }
  QRect MenuActionGeometry(const QAction& Action) const override {
    return MenuWidget::actionGeometry(const_cast<QAction*>(&Action));
  }

 protected:
  void paintEvent(QPaintEvent* Event) override {
    const TPaintPass pass(*this);
    MenuWidget::paintEvent(Event);
  }
  void actionEvent(QActionEvent* Event) override {
    ForgetPaintedActions();
    MenuWidget::actionEvent(Event);
  }
#endif
};

// Option as a style should see it when Widget asks for the size (Type) or the
// picture (Element) of something: for a menu item (CT_MenuItem,
// CT_MenuBarItem; CE_MenuItem, CE_MenuBarItem) of a TMenuOptionTagger, tagged
// by the widget. Qt 6's widgets tag Option itself; under Qt 5 a tagged copy is
// made in Copy.
#if QT_VERSION_MAJOR >= 6
inline const QStyleOption* TaggedForMeasuring(QStyle::ContentsType, const QStyleOption* Option, const QWidget*,
                                              QStyleOptionMenuItem&) {
  return Option;
}
inline const QStyleOption* TaggedForPainting(QStyle::ControlElement, const QStyleOption* Option, const QWidget*,
                                             QStyleOptionMenuItem&) {
  return Option;
}
#else
const QStyleOption* TaggedForMeasuring(QStyle::ContentsType Type, const QStyleOption* Option, const QWidget* Widget,
                                       QStyleOptionMenuItem& Copy);
const QStyleOption* TaggedForPainting(QStyle::ControlElement Element, const QStyleOption* Option,
                                      const QWidget* Widget, QStyleOptionMenuItem& Copy);
#endif

}  // namespace qtcompat
