#pragma once
// TMenuShadow: the compositor's shadow round one menu window.
//
// A drop-down menu, a submenu or a context menu (a QMenu shown as a popup)
// gets one helper, attached to it and released with it: each time the menu is
// shown, the helper asks the compositor for a soft shadow outside the menu's
// window, offset right and down (menushadow/MenuShadowShape.h), through the
// compositor's shadow protocol (menushadow/MenuShadowRequest.h). The
// compositor sizes the shadow to the window, so it follows a menu that grows
// or scrolls while open, and it goes with the window.
//
// Nothing about the menu changes: its window stays opaque, in its place and of
// its size, so that without a compositor that speaks the protocol the menu is
// exactly as it was. The helper watches its own menu only (an event filter on
// that widget), and releasing it takes the request back from the window.
// A menu bar, a torn-off menu (a window of its own, which the window manager
// frames) and any other widget get none, and neither does a menu whose
// program asked for none (Qt::NoDropShadowWindowHint) when it is shown.
//
// Lives on the GUI thread, as the widgets do.

#include <QObject>

#include "menushadow/MenuShadowRequest.h"

class QWidget;

class TMenuShadow : public QObject {
  Q_OBJECT

 public:
  // Widget is a menu shown as a popup, which gets a shadow.
  static bool IsFor(const QWidget& Widget);
  // Attaches a shadow to Menu, as a child object that goes with the menu;
  // nullptr when IsFor(Menu) is false. A menu has one shadow at most: the one
  // it has already is returned.
  static TMenuShadow* Attach(QWidget& Menu);
  // Releases Menu's shadow, if it has one.
  static void Release(QWidget& Menu);
  // Menu's shadow, nullptr when it has none.
  static TMenuShadow* Of(const QWidget& Menu);

  ~TMenuShadow() override;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  explicit TMenuShadow(QWidget& Menu);
  void Put();

  QWidget& menu_;
  TMenuShadowRequest request_;
};
