#include "qtstyle/ShortCutColumn.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "vcl/qtcompat/ActionAssociations.h"

namespace {

// Whether a menu opens from a menu bar, however deep: Qt then shows every
// shortcut; a context menu only those of actions that ask for it.
bool OpensFromMenuBar(const QMenu& Menu) {
  for (const QObject* object : qtcompat::ActionAssociations(*Menu.menuAction())) {
    if (qobject_cast<const QMenuBar*>(object)) return true;
    if (const auto* parent = qobject_cast<const QMenu*>(object); parent && parent != &Menu)
      if (OpensFromMenuBar(*parent)) return true;
  }
  return false;
}

// As Qt finds it: the text after a tab in the action's text, else its shortcut's.
int WidestShortCut(const QMenu& Menu) {
  const QFontMetrics metrics = Menu.fontMetrics();
  const bool contextMenu = !OpensFromMenuBar(Menu);
  int widest = 0;
  for (const QAction* action : Menu.actions()) {
    if (!action->isVisible() || action->isSeparator()) continue;
    const QString text = action->text();
    const qsizetype tab = text.indexOf(u'\t');
    if (tab >= 0)
      widest = std::max(widest, metrics.horizontalAdvance(text.mid(tab + 1)));
    else if ((action->isShortcutVisibleInContextMenu() || !contextMenu) && !action->shortcut().isEmpty())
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
    kept = widths_.emplace(&Menu, std::nullopt).first;
  }
  if (!kept->second) kept->second = WidestShortCut(Menu);
  return *kept->second;
}

bool TShortCutColumns::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
    case QEvent::ActionAdded:
    case QEvent::ActionChanged:
    case QEvent::ActionRemoved:
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ParentChange:
      widths_[Watched].reset();
      break;
    default: break;
  }
  return false;
}
