#pragma once
// The painter's side of the style: the settings' TKelvMenu, the stand-in item
// it is shown, and the widths of the menus' shortcut columns. The items are
// measured and put on screen through the Qt side the menu host shares
// (vcl/MenuProxyStyle). Settings in the painter's default scheme, csWindows,
// paint in the colours of the palette each menu is painted with
// (qtstyle/PaletteScheme.h); any other scheme, or colours of their own, keep them.

#include <QFont>

#include <optional>

#include "qtstyle/MeasuredItemSizes.h"
#include "qtstyle/MenuItemStandIn.h"
#include "qtstyle/PaletteScheme.h"
#include "qtstyle/ShortCutColumn.h"
#include "qtstyle/StyleSettings.h"

class QColor;

class TKelvMenuStylePainting {
 public:
  // Paints with Settings.
  TKelvMenuStylePainting(int IconSize, TStyleSettings Settings);

  TKelvMenu& Painter() const { return *settings_.Painter; }
  TShortCutColumns& ShortCutColumns() { return short_cut_columns_; }
  // The sizes of the items shown, as measured before.
  TMeasuredItemSizes& MeasuredSizes() { return measured_sizes_; }

  // The stand-in item showing Item, with the painter in Font, the menu's own
  // font, and in the colours of Palette where the settings follow the palette.
  TMenuItem& Show(const TQtMenuItem& Item, const QFont& Font, const QPalette& Palette);

  // The colours of a menu and of a bar beside their items, in Palette where the settings follow it.
  QColor MenuColor(const QPalette& Palette);
  QColor MenuBarColor(const QPalette& Palette);
  // The image column of a drop-down or popup menu in Palette: its width and colour.
  int ImageColumnWidth();
  QColor ImageColumnColor(const QPalette& Palette);

 private:
  // The painter's font follows the menu's unless the settings gave it one.
  void FollowMenuFont(const QFont& Font);

  TStyleSettings settings_;
  // Taken from the settings before any colour of the palette is given to the painter.
  bool follows_palette_;
  TPaletteColorsOnce palette_colors_;
  TMenuItemStandIn stand_in_;
  TShortCutColumns short_cut_columns_;
  TMeasuredItemSizes measured_sizes_;
  std::optional<QFont> followed_font_;  // none until a menu's font is followed: no font is made at start
};
