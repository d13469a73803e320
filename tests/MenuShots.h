#pragma once
// Pictures of a QMenu as a style paints it on screen, for the suites of the
// Qt style's look.

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <memory>

#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"

namespace menushots {

// The Qt style over Fusion with the painter's default settings, not following any file.
inline std::unique_ptr<KelvMenuStyle> DefaultStyle() {
  return std::make_unique<KelvMenuStyle>(DefaultStyleSettings(), nullptr);
}

// Menu opened, with Selected highlighted, as the screen shows it.
inline QImage Shown(QMenu& Menu, QAction* Selected = nullptr) {
  Menu.popup(QPoint(10, 10));
  if (!QTest::qWaitForWindowExposed(&Menu)) return {};
  Menu.setActiveAction(Selected);
  QImage shown = Menu.grab().toImage().convertToFormat(QImage::Format_RGB32);
  Menu.hide();
  return shown;
}

}  // namespace menushots
