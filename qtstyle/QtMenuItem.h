#pragma once
// What one item of a Qt menu or menu bar becomes for the menu painter: the
// attributes of a TMenuItem, taken from the style option Qt paints it with.

#include <QIcon>

#include <string>

#include "vcl/Menus.h"

class QStyleOptionMenuItem;

struct TQtMenuItem {
  std::string Caption;  // the action's text with its "&" access key
  TShortCut ShortCut = scNone;
  // Qt's own text of a key sequence that TShortCut cannot express (several
  // keys, the Meta modifier, a key without a name here); shown in its place.
  std::string KeptShortCutText;
  QIcon Icon;
  // Some item of the menu has an icon: the menu then has images, and every
  // item's image column is sized by them.
  bool MenuHasIcons = false;
  bool Enabled = true;
  bool Checked = false;
  bool RadioItem = false;
  bool Default = false;
  bool Separator = false;
  bool SubMenu = false;
  bool MenuBarItem = false;
  bool RightToLeft = false;
};

// Whether the painter paints this item: section headers (separators with a
// text or an icon), scrollers, tear-off bars and empty areas are left to Qt's style.
bool PaintsAsMenuItem(const QStyleOptionMenuItem& Option);

// The item that Option shows; MenuBarItem for a top-level item of a QMenuBar.
TQtMenuItem DescribeMenuItem(const QStyleOptionMenuItem& Option, bool MenuBarItem);

// The shortcut of Qt's text of a key sequence ("Ctrl+Shift+S", in the language
// Qt names keys in), or scNone with the text kept.
void AssignShortCut(TQtMenuItem& Item, const QString& KeySequenceText);
