#include "qtstyle/ShortCutColumn.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QSet>

#include <algorithm>

namespace {

// Whether the menu opened from a menu bar, however deep: Qt then shows every
// shortcut; a context menu only those of actions that ask for it. Qt decides
// at each opening, before it lays the menu out, and tells by the window type
// it gives the menu.
bool OpenedFromMenuBar(const QMenu& Menu) { return Menu.testAttribute(Qt::WA_X11NetWmWindowTypeDropDownMenu); }

// The words an action shows in the shortcut column, as Qt finds them: the
// text after a tab in its text, else its shortcut's; none where it shows none.
QString ShortCutWords(const QAction& Action, bool ContextMenu) {
  const QString text = Action.text();
  const qsizetype tab = text.indexOf(u'\t');
  if (tab >= 0) return text.mid(tab + 1);
  if ((Action.isShortcutVisibleInContextMenu() || !ContextMenu) && !Action.shortcut().isEmpty())
    return Action.shortcut().toString(QKeySequence::NativeText);
  return {};
}

// The widest words; words that several of the menu's actions show are measured once.
int WidestShortCut(const QMenu& Menu, bool ContextMenu) {
  const QFontMetrics metrics = Menu.fontMetrics();
  QSet<QString> measured;
  int widest = 0;
  for (const QAction* action : Menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QString words = ShortCutWords(*action, ContextMenu);
    if (words.isEmpty() || measured.contains(words)) continue;
    measured.insert(words);
    widest = std::max(widest, metrics.horizontalAdvance(words));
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
