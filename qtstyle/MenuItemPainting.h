#pragma once
// The painter's side of the style: the settings' TKelvMenu, the stand-in item
// it is shown, and the widths of the menus' shortcut columns. The items are
// measured and put on screen through the Qt side the menu host shares
// (vcl/MenuProxyStyle).

#include <QFont>

#include "qtstyle/MenuItemStandIn.h"
#include "qtstyle/ShortCutColumn.h"
#include "qtstyle/StyleSettings.h"

class TKelvMenuStylePainting {
 public:
  // Paints with Settings.
  TKelvMenuStylePainting(int IconSize, TStyleSettings Settings);

  TKelvMenu& Painter() const { return *settings_.Painter; }
  TShortCutColumns& ShortCutColumns() { return short_cut_columns_; }

  // The stand-in item showing Item, with the painter in Font, the menu's own font.
  TMenuItem& Show(const TQtMenuItem& Item, const QFont& Font);

 private:
  // The painter's font follows the menu's unless the settings gave it one.
  void FollowMenuFont(const QFont& Font);

  TStyleSettings settings_;
  TMenuItemStandIn stand_in_;
  TShortCutColumns short_cut_columns_;
  QFont followed_font_;
  bool font_followed_ = false;
};
