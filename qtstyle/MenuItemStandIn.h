#pragma once
// The menu items the painter is shown in place of Qt's: a small tree of its
// own (a main menu for menu-bar items, a popup menu for the others) whose one
// item takes the attributes of the Qt item being measured or painted, with the
// painter's measure and draw handlers on it, as on a form's owner-drawn items.
// Qt's text of the item's shortcut is measured and drawn on top of the
// painter's item, where the painter puts shortcuts (the class library's words
// for shortcuts, ShortCutToText, stay with forms); so are the marks of
// choices and toggles (qtstyle/ChoiceMarks.h) and a section title's line
// (qtstyle/SectionTitle.h).

#include "qtstyle/ChoiceMarks.h"
#include "qtstyle/QtMenuItem.h"
#include "vcl/Menus.h"

class TComponent;
class TIconImageList;
class TKelvMenu;
class TMainMenu;
class TPopupMenu;

class TMenuItemStandIn {
 public:
  // Icons become pictures of IconSize x IconSize (and finer ones for dense
  // screens) when they are painted; Painter gets the pair of normal and
  // disabled pictures for as long as this object lives, and monochrome icons
  // without their shadow.
  TMenuItemStandIn(TKelvMenu& Painter, int IconSize);
  ~TMenuItemStandIn();
  TMenuItemStandIn(const TMenuItemStandIn&) = delete;
  TMenuItemStandIn& operator=(const TMenuItemStandIn&) = delete;

  // The item, showing Item; it stays so until the next call.
  TMenuItem& Show(const TQtMenuItem& Item);

  // The width of the image column of a drop-down or popup menu's items.
  int ImageColumnWidth();

 private:
  TMenuItem* AddItem(TMenu& Menu);
  // What the style draws on top of the painter's picture of the shown item.
  void DrawOnTop(TMenuItem& Item, TCanvas& Canvas, const TRect& Rect, bool Selected);
  static void ShowSubMenu(TMenuItem& Target, TMenuItem* SubItem);
  static void ShowIcon(TMenuItem& Target, const QIcon& Icon);
  // Gives the list the painter draws the shown item's image from that icon's
  // picture at Ratio; whether the icon is monochrome.
  bool ShowIconPicture(double Ratio);
  void LetGoOfIcon();

  TKelvMenu& painter_;
  TOwned<TComponent> owner_;  // owns menus, items and image lists
  TMainMenu* bar_menu_;
  TPopupMenu* popup_menu_;
  TMenuItem* bar_item_;    // the one top-level item of each menu
  TMenuItem* popup_item_;
  TMenuItem* bar_sub_item_;  // the subitem each may hold
  TMenuItem* popup_sub_item_;
  TIconImageList* images_;
  TIconImageList* disabled_images_;
  TOwned<TBitmap> column_bitmap_;  // the canvas the image column is measured on
  TQtMenuItem shown_;
  TChoiceMark shown_mark_ = cmNone;
};
