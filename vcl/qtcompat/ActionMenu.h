#pragma once
// The submenu an action opens. Qt 6 moved QAction to QtGui, which knows no
// QMenu: the action hands its menu back as the type asked for. Qt 5's QAction
// is a widget class and returns a QMenu.

#include <QAction>
#include <QMenu>

namespace qtcompat {

inline QMenu* ActionMenu(const QAction& Action) {
#if QT_VERSION_MAJOR >= 6
  return Action.menu<QMenu*>();
#else
  return Action.menu();
#endif
}

}  // namespace qtcompat
