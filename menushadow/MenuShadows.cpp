/*
 * Keeps guarded pointers to the popup menus handed in and matches their shadows to one switch,
 * both when a menu is added and when the switch is set.
 */
#include "menushadow/MenuShadows.h"

#include <QWidget>

#include <algorithm>

#include "menushadow/MenuShadow.h"

TMenuShadows::TMenuShadows(bool On) : on_(On) {}

TMenuShadows::~TMenuShadows() {
  for (const QPointer<QWidget>& menu : menus_)
    if (menu) TMenuShadow::Release(*menu);
}

void TMenuShadows::Add(QWidget& Widget) {
  if (!TMenuShadow::IsFor(Widget)) return;
  // Destroyed menus leave null entries; dropping them here keeps the list from growing with every
  // menu ever shown.
  std::erase_if(menus_, [](const QPointer<QWidget>& Menu) { return Menu.isNull(); });
  if (std::find(menus_.begin(), menus_.end(), &Widget) == menus_.end()) menus_.emplace_back(&Widget);
  ApplySwitchTo(Widget);
}

void TMenuShadows::Remove(QWidget& Widget) {
  // Looked up by address, not by IsFor, so a menu whose window type changed since Add still loses
  // its shadow.
  const auto removed = std::remove(menus_.begin(), menus_.end(), &Widget);
  if (removed == menus_.end()) return;
  menus_.erase(removed, menus_.end());
  TMenuShadow::Release(Widget);
}

void TMenuShadows::SetOn(bool On) {
  on_ = On;
  for (const QPointer<QWidget>& menu : menus_)
    if (menu) ApplySwitchTo(*menu);
}

void TMenuShadows::ApplySwitchTo(QWidget& Menu) const {
  if (on_)
    TMenuShadow::Attach(Menu);
  else
    TMenuShadow::Release(Menu);
}
