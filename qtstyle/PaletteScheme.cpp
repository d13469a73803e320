#include "qtstyle/PaletteScheme.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// Below this contrast the button colour hardly shows beside the menu's (a
// light scheme whose buttons are white); 1.1 still tells a pale grey from white.
constexpr double kMinColumnContrast = 1.1;
// How far toward the text colour the image column goes when the buttons do not stand out.
constexpr double kColumnTowardText = 0.1;
// Text this far from its background reads well (the web's accessibility guidelines).
constexpr double kReadableContrast = 4.5;

TColor ToTColor(const QColor& Colour) { return RGB(Colour.red(), Colour.green(), Colour.blue()); }

QColor ImageColumnColor(const QPalette& Palette, const QColor& Back, const QColor& Text) {
  const QColor button = Palette.color(QPalette::Active, QPalette::Button);
  if (ContrastRatio(button, Back) >= kMinColumnContrast) return button;
  return MixedColor(Back, Text, kColumnTowardText);
}

double Linear(int Channel) {
  const double value = Channel / 255.0;
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& Colour) {
  return 0.2126 * Linear(Colour.red()) + 0.7152 * Linear(Colour.green()) + 0.0722 * Linear(Colour.blue());
}

// Whether a drop-down's items take the window's colours instead of the base's:
// only where a program sets its own text colour over the desktop's base, so
// that the base's text cannot be read and the window's reads better.
bool ItemsOnWindowColour(const QPalette& Palette) {
  constexpr QPalette::ColorGroup active = QPalette::Active;
  const double onBase = ContrastRatio(Palette.color(active, QPalette::Text), Palette.color(active, QPalette::Base));
  const double onWindow =
      ContrastRatio(Palette.color(active, QPalette::WindowText), Palette.color(active, QPalette::Window));
  return onBase < kReadableContrast && onWindow > onBase;
}

}  // namespace

TPaletteColors PaletteColors(const QPalette& Palette, bool MenuBarItem) {
  constexpr QPalette::ColorGroup active = QPalette::Active;
  const bool itemsOnWindow = !MenuBarItem && ItemsOnWindowColour(Palette);
  const QColor back = Palette.color(active, itemsOnWindow ? QPalette::Window : QPalette::Base);
  const QPalette::ColorRole textRole = MenuBarItem || itemsOnWindow ? QPalette::WindowText : QPalette::Text;
  const QColor text = Palette.color(active, textRole);
  const QColor disabledText = Palette.color(QPalette::Disabled, textRole);
  const TColor shadow = ToTColor(Palette.color(active, QPalette::Shadow));
  return {.Back = ToTColor(back),
          .MenuBar = ToTColor(Palette.color(active, QPalette::Window)),
          .ImageBack = ToTColor(ImageColumnColor(Palette, back, text)),
          .Line = ToTColor(Palette.color(QPalette::Disabled, QPalette::Text)),
          .Text = ToTColor(text),
          .DisableText = ToTColor(disabledText),
          .Shadow = shadow,
          .Check = ToTColor(text),
          .SelectedBack = ToTColor(Palette.color(active, QPalette::Highlight)),
          .SelectedBorder = shadow,
          .SelectedText = ToTColor(Palette.color(active, QPalette::HighlightedText)),
          .SelectedCheck = shadow};
}

TPaletteColors TPaletteColorsOnce::Of(const QPalette& Palette, bool MenuBarItem) {
  std::optional<TFound>& found = found_[MenuBarItem ? 1 : 0];
  if (!found || !found->Palette.isCopyOf(Palette)) found = TFound{Palette, PaletteColors(Palette, MenuBarItem)};
  return found->Colors;
}

void UseColors(TKelvMenu& Painter, const TPaletteColors& Colors) {
  Painter.SetBackColor(Colors.Back);
  Painter.SetMenuBarColor(Colors.MenuBar);
  Painter.SetImageBackColor(Colors.ImageBack);
  Painter.SetLineColor(Colors.Line);
  Painter.SetTextColor(Colors.Text);
  Painter.SetDisableTextColor(Colors.DisableText);
  Painter.SetShadowColor(Colors.Shadow);
  Painter.SetCheckColor(Colors.Check);
  Painter.SetSelectedBackColor(Colors.SelectedBack);
  Painter.SetSelectedBorderColor(Colors.SelectedBorder);
  Painter.SetSelectedTextColor(Colors.SelectedText);
  Painter.SetSelectedCheckColor(Colors.SelectedCheck);
}

QColor MixedColor(const QColor& A, const QColor& B, double Fraction) {
  const auto channel = [Fraction](int From, int To) {
    return static_cast<int>(std::lround(From + (To - From) * Fraction));
  };
  return QColor(channel(A.red(), B.red()), channel(A.green(), B.green()), channel(A.blue(), B.blue()));
}

double ContrastRatio(const QColor& A, const QColor& B) {
  const double a = RelativeLuminance(A);
  const double b = RelativeLuminance(B);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
