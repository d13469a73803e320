#pragma once
// The menus and bars that show an action. Qt 6 calls them the action's
// associated objects, since its QAction knows no widgets; Qt 5 its widgets.

#include <QAction>
#include <QList>
#include <QObject>

namespace qtcompat {

inline QList<QObject*> ActionAssociations(const QAction& Action) {
#if QT_VERSION_MAJOR >= 6
  return Action.associatedObjects();
#else
  const QList<QWidget*> widgets = Action.associatedWidgets();
  return QList<QObject*>(widgets.begin(), widgets.end());
#endif
}

}  // namespace qtcompat
