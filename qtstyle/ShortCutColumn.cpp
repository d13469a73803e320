#include "qtstyle/ShortCutColumn.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

#include <algorithm>

namespace {

// Whether the menu opened from a menu bar, however deep: Qt then shows every
// shortcut; a context menu only those of actions that ask for it. Qt decides
// at each opening, before it lays the menu out, and tells by the window type
// it gives the menu.
bool OpenedFromMenuBar(const QMenu& Menu) { return Menu.testAttribute(Qt::WA_X11NetWmWindowTypeDropDownMenu); }

// As Qt finds it: the text after a tab in the action's text, else its shortcut's.
int WidestShortCut(const QMenu& Menu, bool ContextMenu) {
  const QFontMetrics metrics = Menu.fontMetrics();
  int widest = 0;
  for (const QAction* action : Menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
      widest = std::max(widest, metrics.horizontalAdvance(text.mid(tab + 1)));
    else if ((action->isShortcutVisibleInContextMenu() || !ContextMenu) && !action->shortcut().isEmpty())
      widest = std::max(widest, metrics.horizontalAdvance(action->shortcut().toString(QKeySequence::NativeText)));
  }
  return widest;
}

}  // namespace

int TShortCutColumns::WidthOf(const QMenu& Menu) {
  auto kept = widths_.find(&Menu);
  if (kept == widths_.end()) {
    auto& menu = const_cast<QMenu&>(Menu);
    menu.installEventFilter(this);
    connect(&menu, &QObject::destroyed, this, [this](QObject* gone) { widths_.erase(gone); });
    kept = widths_.emplace(&Menu, TWidths{}).first;
  }
  const bool contextMenu = !OpenedFromMenuBar(Menu);
  std::optional<int>& width = kept->second[contextMenu];
  if (!width) width = WidestShortCut(Menu, contextMenu);
  return *width;
}

bool TShortCutColumns::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ParentChange:
      widths_[Watched] = {};
      break;
    default: break;
  }
  return false;
}
