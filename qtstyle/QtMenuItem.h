#pragma once
// What one item of a Qt menu or menu bar becomes for the menu painter: the
// attributes of a TMenuItem, taken from the style option Qt paints it with.

#include <QIcon>

#include <string>

class QStyleOptionMenuItem;

struct TQtMenuItem {
  std::string Caption;  // the action's text with its "&" access key
  // Qt's text of the action's shortcut: the program's own words for its keys,
  // in its language and in the order Qt names them ("Strg+Umschalt+N"), as
  // every other style shows them; drawn where the painter puts shortcuts.
  std::string ShortCutText;
  QIcon Icon;
  // The menu has images, and every item's image column is sized by them: any
  // drop-down or popup menu, whether or not an item has an icon, so that its
  // column is one width from top to bottom, separators included. A bar has no
  // image column; its items have images only where an icon is shown.
  bool MenuHasImages = false;
  bool Enabled = true;
  bool Checkable = false;  // a toggle, or a choice of an exclusive group where RadioItem is set
  bool Checked = false;
  bool RadioItem = false;
  bool Default = false;
  bool Separator = false;
  // A section title (Qt's separator with a text or an icon): a row of the menu
  // with its caption in bold, followed by a separator line.
  bool SectionTitle = false;
  bool SubMenu = false;
  bool MenuBarItem = false;
  bool RightToLeft = false;
};

// Whether the painter paints this item: scrollers, tear-off bars and empty
// areas are left to Qt's style.
bool PaintsAsMenuItem(const QStyleOptionMenuItem& Option);

// The item that Option shows; MenuBarItem for a top-level item of a QMenuBar.
TQtMenuItem DescribeMenuItem(const QStyleOptionMenuItem& Option, bool MenuBarItem);
