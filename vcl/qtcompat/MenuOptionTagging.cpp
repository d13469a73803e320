#include "vcl/qtcompat/MenuOptionTagging.h"

#include <utility>

#if QT_VERSION_MAJOR < 6

namespace qtcompat {

namespace {

// Whether two options show the same item: what Qt measures an item by.
bool SameItem(const QStyleOptionMenuItem& a, const QStyleOptionMenuItem& b) {
  return a.text == b.text && a.menuItemType == b.menuItemType && a.checkType == b.checkType &&
         a.checked == b.checked && a.icon.cacheKey() == b.icon.cacheKey() && a.font == b.font &&
         (a.state & QStyle::State_Enabled) == (b.state & QStyle::State_Enabled);
}

// A copy of Option tagged by Tagger for Action, or Option itself when no action was found.
const QStyleOption* Tagged(const TMenuOptionTagger& Tagger, const QAction* Action, const QStyleOptionMenuItem& Option,
                           QStyleOptionMenuItem& Copy) {
  if (!Action) return &Option;
  Copy = Option;
  Tagger.TagMenuOption(Copy, *Action);
  return &Copy;
}

TMenuOptionTagger::TRectKey KeyOf(const QRect& Rect) { return {Rect.left(), Rect.top(), Rect.width(), Rect.height()}; }

// The first visible action whose item has each rectangle.
TMenuOptionTagger::TActionsByRect ActionsByRect(const TMenuOptionTagger& Tagger, const QWidget& Widget) {
  TMenuOptionTagger::TActionsByRect actions;
  for (const QAction* action : Widget.actions())
    if (action->isVisible()) actions.emplace(KeyOf(Tagger.MenuActionGeometry(*action)), action);
  return actions;
}

const QAction* Find(const TMenuOptionTagger::TActionsByRect& Actions, const QRect& Rect) {
  const auto found = Actions.find(KeyOf(Rect));
  return found == Actions.end() ? nullptr : found->second;
}

}  // namespace

TMenuOptionTagger::TPaintPass::TPaintPass(TMenuOptionTagger& Tagger)
    : tagger_(Tagger), was_painting_(std::exchange(Tagger.painting_, true)) {
  tagger_.painted_actions_.reset();
}

TMenuOptionTagger::TPaintPass::~TPaintPass() {
  tagger_.painting_ = was_painting_;
  tagger_.painted_actions_.reset();
}

// The visible action whose item Qt paints in Rect. During a paint the actions
// are indexed once; a paint outside the widget's own looks them up afresh.
const QAction* PaintedAction(const TMenuOptionTagger& Tagger, const QRect& Rect, const QWidget& Widget) {
  if (Rect.isEmpty()) return nullptr;
  if (!Tagger.painting_) return Find(ActionsByRect(Tagger, Widget), Rect);
  if (!Tagger.painted_actions_) Tagger.painted_actions_ = ActionsByRect(Tagger, Widget);
  return Find(*Tagger.painted_actions_, Rect);
}

// Qt measures the visible actions in order, so the search starts after the
// last match and normally ends at once; it wraps round for a new layout.
const QAction* MeasuredAction(const TMenuOptionTagger& Tagger, const QStyleOptionMenuItem& Option,
                              const QWidget& Widget) {
  const QList<QAction*> actions = Widget.actions();
  const qsizetype count = actions.size();
  for (qsizetype step = 0; step < count; ++step) {
    const qsizetype index = (Tagger.measure_cursor_ + step) % count;
    const QAction* action = actions.at(index);
    if (!action->isVisible()) continue;
    QStyleOptionMenuItem expected;
    Tagger.InitMenuOption(expected, *action);
    if (!SameItem(expected, Option)) continue;
    Tagger.measure_cursor_ = index + 1;
    return action;
  }
  return nullptr;
}

const QStyleOption* TaggedForMeasuring(QStyle::ContentsType Type, const QStyleOption* Option, const QWidget* Widget,
                                       QStyleOptionMenuItem& Copy) {
  const auto* tagger = dynamic_cast<const TMenuOptionTagger*>(Widget);
  const auto* option = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (!tagger || !option || (Type != QStyle::CT_MenuItem && Type != QStyle::CT_MenuBarItem)) return Option;
  return Tagged(*tagger, MeasuredAction(*tagger, *option, *Widget), *option, Copy);
}

const QStyleOption* TaggedForPainting(QStyle::ControlElement Element, const QStyleOption* Option,
                                      const QWidget* Widget, QStyleOptionMenuItem& Copy) {
  const auto* tagger = dynamic_cast<const TMenuOptionTagger*>(Widget);
  const auto* option = qstyleoption_cast<const QStyleOptionMenuItem*>(Option);
  if (!tagger || !option || (Element != QStyle::CE_MenuItem && Element != QStyle::CE_MenuBarItem)) return Option;
  return Tagged(*tagger, PaintedAction(*tagger, option->rect, *Widget), *option, Copy);
}

}  // namespace qtcompat

#endif
