#pragma once
// For the small programs the suites run under the style: the colour of a
// menu's image column beside Item, as the menu shows it once opened anew.

#include <QColor>
#include <QMenu>
#include <QTest>

inline QColor ImageColumnOf(QMenu& Menu, QAction* Item) {
  Menu.hide();
  Menu.popup(QPoint(10, 10));
  if (!QTest::qWaitForWindowExposed(&Menu)) return {};
  const QRect place = Menu.actionGeometry(Item);
  return Menu.grab().toImage().pixelColor(place.left() + 1, place.center().y());
}
