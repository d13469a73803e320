#pragma once
// The style's default colours: the painter's default scheme, csWindows, takes
// its colours from the palette of the program (of each menu, as Qt hands it
// to the style), so that menus look as the desktop's colour scheme says,
// light or dark. A menu is the palette's base colour with its text colour, as
// Qt's Fusion style paints a menu; the selection its highlight with the
// highlighted text colour; a disabled item the disabled text colour; the
// image column the button colour where that stands out from the menu, else
// the menu's colour a little toward the text colour. A bar's items lie on the
// window colour and take the window text colour.

#include <QColor>
#include <QPalette>

#include <array>
#include <optional>

#include "component/KelvMenu3.h"

// The twelve colours of the painter, each an RGB value.
struct TPaletteColors {
  TColor Back, MenuBar, ImageBack, Line, Text, DisableText, Shadow, Check, SelectedBack, SelectedBorder, SelectedText,
      SelectedCheck;
  friend bool operator==(const TPaletteColors&, const TPaletteColors&) = default;
};

// The colours of a drop-down or popup menu's items in Palette; with MenuBarItem, of a bar's items.
TPaletteColors PaletteColors(const QPalette& Palette, bool MenuBarItem);

// The colours of the palette painted with last, found once: Qt hands every
// item of a menu a copy of the menu's palette, and a palette that is changed
// afterwards is no longer a copy of the one kept here (Qt copies it before
// writing), so its colours are found anew.
class TPaletteColorsOnce {
 public:
  TPaletteColors Of(const QPalette& Palette, bool MenuBarItem);

 private:
  struct TFound {
    QPalette Palette;
    TPaletteColors Colors;
  };
  std::array<std::optional<TFound>, 2> found_;  // a drop-down's items, a bar's items
};

// Gives Painter Colors (its scheme becomes csCustom, as with any colour written).
void UseColors(TKelvMenu& Painter, const TPaletteColors& Colors);

// The colour Fraction of the way from A to B, channel by channel.
QColor MixedColor(const QColor& A, const QColor& B, double Fraction);

// The contrast of two colours as the web's accessibility guidelines define it: 1 (none) to 21.
double ContrastRatio(const QColor& A, const QColor& B);
