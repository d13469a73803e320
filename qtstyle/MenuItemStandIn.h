#pragma once
// The menu items the painter is shown in place of Qt's: a small tree of its
// own (a main menu for menu-bar items, a popup menu for the others) whose one
// item takes the attributes of the Qt item being measured or painted, with the
// painter's measure and draw handlers on it, as on a form's owner-drawn items.
// Qt's text of the item's shortcut is measured and drawn on top of the
// painter's item, where the painter puts shortcuts; the class library's words
// for shortcuts (ShortCutToText) stay with forms.

#include <QtGlobal>

#include <unordered_map>

#include "qtstyle/QtMenuItem.h"
#include "vcl/Menus.h"

class TComponent;
class TIconImageList;
class TKelvMenu;
class TMainMenu;
class TPopupMenu;

class TMenuItemStandIn {
 public:
  // Icons become pictures of IconSize x IconSize (and finer ones for dense screens); Painter gets the pair of
  // normal and disabled pictures for as long as this object lives.
  TMenuItemStandIn(TKelvMenu& Painter, int IconSize);
  ~TMenuItemStandIn();
  TMenuItemStandIn(const TMenuItemStandIn&) = delete;
  TMenuItemStandIn& operator=(const TMenuItemStandIn&) = delete;

  // The item, showing Item; it stays so until the next call.
  TMenuItem& Show(const TQtMenuItem& Item);

 private:
  TMenuItem* AddItem(TMenu& Menu, TKelvMenu& Painter);
  static void ShowSubMenu(TMenuItem& Target, TMenuItem* SubItem);
  void ShowIcon(TMenuItem& Target, const QIcon& Icon);
  int IconIndex(const QIcon& Icon);

  TOwned<TComponent> owner_;  // owns menus, items and image lists
  TMainMenu* bar_menu_;
  TPopupMenu* popup_menu_;
  TMenuItem* bar_item_;    // the one top-level item of each menu
  TMenuItem* popup_item_;
  TMenuItem* bar_sub_item_;  // the subitem each may hold
  TMenuItem* popup_sub_item_;
  TIconImageList* images_;
  TIconImageList* disabled_images_;
  std::unordered_map<qint64, int> icon_indexes_;  // an icon's cache key: its pictures' index
  TQtMenuItem shown_;
};
