#include "menushadow/MenuShadow.h"

#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <QWindow>

bool TMenuShadow::IsFor(const QWidget& Widget) {
  return qobject_cast<const QMenu*>(&Widget) && Widget.windowType() == Qt::Popup;
}

TMenuShadow* TMenuShadow::Attach(QWidget& Menu) {
  if (!IsFor(Menu)) return nullptr;
  if (TMenuShadow* existing = Of(Menu)) return existing;
  return new TMenuShadow(Menu);
}

void TMenuShadow::Release(QWidget& Menu) { delete Of(Menu); }

TMenuShadow* TMenuShadow::Of(const QWidget& Menu) {
  return Menu.findChild<TMenuShadow*>(QString(), Qt::FindDirectChildrenOnly);
}

TMenuShadow::TMenuShadow(QWidget& Menu) : QObject(&Menu), menu_(Menu) {
  menu_.installEventFilter(this);
  if (menu_.isVisible()) Put();
}

// The event filter goes with this object; the request is taken back with request_.
TMenuShadow::~TMenuShadow() = default;

// The window exists once the menu is shown, before it is mapped, so that the
// compositor finds the request when the menu first appears.
bool TMenuShadow::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == &menu_ && Event->type() == QEvent::Show) Put();
  return false;
}

// A program that asked for no shadow under its menu (as it may at any time) gets none.
void TMenuShadow::Put() {
  if (menu_.windowFlags().testFlag(Qt::NoDropShadowWindowHint))
    request_.Withdraw();
  else if (QWindow* window = menu_.windowHandle())
    request_.Put(*window);
}
