#include "qtstyle/MenuItemPainting.h"

#include <QColor>
#include <QPalette>

#include "component/KelvMenu3.h"
#include "vcl/QtBridge.h"

// settings_ is declared first, so the later initializers read it, not the moved-from parameter.
TKelvMenuStylePainting::TKelvMenuStylePainting(int IconSize, TStyleSettings Settings)
    : settings_(std::move(Settings)),
      follows_palette_(settings_.Painter->ColorScheme() == csWindows),
      stand_in_(*settings_.Painter, IconSize) {}

void TKelvMenuStylePainting::FollowMenuFont(const QFont& Font) {
  if (settings_.FontSet || followed_font_ == Font) return;
  AssignQFont(*settings_.Painter->Font(), Font);
  followed_font_ = Font;
}

TMenuItem& TKelvMenuStylePainting::Show(const TQtMenuItem& Item, const QFont& Font, const QPalette& Palette) {
  FollowMenuFont(Font);
  if (follows_palette_) UseColors(Painter(), palette_colors_.Of(Palette, Item.MenuBarItem));
  // MeasuredSizes().Of answers for this item until the next Show.
  measured_sizes_.Expect(Item);
  return stand_in_.Show(Item);
}

QColor TKelvMenuStylePainting::MenuColor(const QPalette& Palette) {
  return ToQColor(follows_palette_ ? palette_colors_.Of(Palette, false).Back : Painter().BackColor());
}

QColor TKelvMenuStylePainting::MenuBarColor(const QPalette& Palette) {
  return ToQColor(follows_palette_ ? palette_colors_.Of(Palette, true).MenuBar : Painter().MenuBarColor());
}

int TKelvMenuStylePainting::ImageColumnWidth() { return stand_in_.ImageColumnWidth(); }

QColor TKelvMenuStylePainting::ImageColumnColor(const QPalette& Palette) {
  return ToQColor(follows_palette_ ? palette_colors_.Of(Palette, false).ImageBack : Painter().ImageBackColor());
}
