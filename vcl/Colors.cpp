/*
 * Resolves colour values to RGB at the moment they are needed and looks colours up by name in
 * either direction. ColorToRGB splits the system colour index off a value and hands it to
 * SystemColorRGB, which tries its sources in a fixed order. Two pieces of process-wide state steer
 * that choice: the pinned table, set by SetSystemColors, and the scoped palette pointer, which
 * TSystemPaletteScope swaps and restores. Neither is locked, and nothing is cached, so a change
 * shows at the next call.
 */
#include "vcl/Colors.h"

#include <QGuiApplication>
#include <QPalette>

#include <utility>

#include "vcl/NamedValues.h"

namespace {

// The whole top byte must be set. clNone (0x1FFFFFFF) and clDefault (0x20000000) have only some of
// these bits, so they don't count as system colours.
constexpr uint32_t kSystemColorFlag = 0xFF000000u;
// Keeps the index within 0 to 255, never negative, which is why SystemColorRGB tests only the
// upper bound.
constexpr uint32_t kSystemIndexMask = 0xFFu;

// A function-local static is built on first use, so a call during another file's static
// initialisation finds it ready. Empty means nothing is pinned.
std::optional<TSystemColorTable>& PinnedSystemColors() {
  static std::optional<TSystemColorTable> table;
  return table;
}

// The palette of the innermost TSystemPaletteScope.
const QPalette* scoped_palette = nullptr;

// The group is stored beside the role because grey text takes its colour from the Disabled group,
// unlike the other entries.
struct TPaletteColor {
  QPalette::ColorGroup Group;
  QPalette::ColorRole Role;
};

// The palette entry that plays each system colour's part; none where the
// palette has no counterpart (the classic colour is used then).
std::optional<TPaletteColor> PaletteColorOf(int index) {
  constexpr QPalette::ColorGroup active = QPalette::Active;
  switch (index) {
    case 0: return TPaletteColor{active, QPalette::Button};                // scroll bar
    case 2: return TPaletteColor{active, QPalette::Highlight};             // active caption
    case 4: return TPaletteColor{active, QPalette::Window};                // menu
    case 5: return TPaletteColor{active, QPalette::Base};                  // window
    case 7: return TPaletteColor{active, QPalette::WindowText};            // menu text
    case 8: return TPaletteColor{active, QPalette::Text};                  // window text
    case 9: return TPaletteColor{active, QPalette::HighlightedText};       // caption text
    case 10:
    case 11: return TPaletteColor{active, QPalette::Button};               // borders
    case 12: return TPaletteColor{active, QPalette::Dark};                 // application workspace
    case 13: return TPaletteColor{active, QPalette::Highlight};
    case 14: return TPaletteColor{active, QPalette::HighlightedText};
    case 15: return TPaletteColor{active, QPalette::Button};               // button face
    case 16: return TPaletteColor{active, QPalette::Dark};                 // button shadow
    case 17: return TPaletteColor{QPalette::Disabled, QPalette::Text};     // grey text
    case 18: return TPaletteColor{active, QPalette::ButtonText};
    case 20: return TPaletteColor{active, QPalette::Light};                // button highlight
    case 21: return TPaletteColor{active, QPalette::Shadow};               // dark 3-D shadow
    case 22: return TPaletteColor{active, QPalette::Midlight};             // 3-D light
    case 23: return TPaletteColor{active, QPalette::ToolTipText};
    case 24: return TPaletteColor{active, QPalette::ToolTipBase};
    case 26: return TPaletteColor{active, QPalette::Link};                 // hot light
    case 29: return TPaletteColor{active, QPalette::Highlight};            // menu highlight
    case 30: return TPaletteColor{active, QPalette::Window};               // menu bar
    // Indices 1, 3, 6, 19, 25, 27 and 28 end here and keep their classic value even while a
    // palette is in use.
    default: return std::nullopt;
  }
}

// Drops alpha and puts red in the lowest byte: red 10, green 36, blue 106 gives 0x6A240A. A QRgb
// holds red and blue the other way round, so it can't be used as a TColor directly.
TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

TColor SystemColorRGB(int index) {
  // The tables hold 31 entries, so indices 31 to 255 must stop here before either is read.
  if (index >= kSystemColorCount) return clBlack;
  // A pinned table answers for every index, including those without a palette entry.
  if (const auto& pinned = PinnedSystemColors()) return (*pinned)[index];
  // The cast gives null both without an application and with a non-GUI one, so the palette is
  // asked for only when a GUI application exists.
  const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  const std::optional<TPaletteColor> entry = PaletteColorOf(index);
  if (scoped_palette && entry) return FromQColor(scoped_palette->color(entry->Group, entry->Role));
  if (app && entry) return FromQColor(QGuiApplication::palette().color(entry->Group, entry->Role));
  return ClassicSystemColors()[index];
}

// System colours are listed unresolved: clBtnFace stands for 0xFF00000F, not for the RGB it
// currently shows as.
constexpr TNamedValue kColorNames[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
    {"clNone", clNone},
    {"clDefault", clDefault},
};

// Color = clBtnFace.
const bool kColorNamesRegistered = RegisterNames(pkColor, kColorNames);

}  // namespace

// Keeps the palette's address, not a copy, so Palette must outlive the scope. The initialiser
// saves the outer pointer before the body overwrites it.
TSystemPaletteScope::TSystemPaletteScope(const QPalette& Palette) : outer_(scoped_palette) {
  scoped_palette = &Palette;
}

// Scopes must end in reverse order of creation, or an outer palette's pointer would be put back
// after its scope has gone. The outermost one restores null.
TSystemPaletteScope::~TSystemPaletteScope() { scoped_palette = outer_; }

const TSystemColorTable& ClassicSystemColors() {
  // Position is the index, so the unused entry 25 must stay: without it, hot light and all after
  // it would move down one.
  static const TSystemColorTable table{
      RGB(212, 208, 200),  // scroll bar
      RGB(58, 110, 165),   // desktop
      RGB(10, 36, 106),    // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(212, 208, 200),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(212, 208, 200),  // active border
      RGB(212, 208, 200),  // inactive border
      RGB(128, 128, 128),  // application workspace
      RGB(10, 36, 106),    // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(212, 208, 200),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(212, 208, 200),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(64, 64, 64),     // dark 3-D shadow
      RGB(212, 208, 200),  // 3-D light
      RGB(0, 0, 0),        // tooltip text
      RGB(255, 255, 225),  // tooltip background
      RGB(181, 181, 181),  // (unused index)
      RGB(0, 0, 128),      // hot light
      RGB(166, 202, 240),  // active caption gradient
      RGB(192, 192, 192),  // inactive caption gradient
      RGB(10, 36, 106),    // menu highlight
      RGB(212, 208, 200),  // menu bar
  };
  return table;
}

void SetSystemColors(std::optional<TSystemColorTable> Table) { PinnedSystemColors() = std::move(Table); }

TColor ColorToRGB(TColor Color) {
  const auto bits = static_cast<uint32_t>(Color);
  // Compares with the full flag instead of testing for any set bit. clBtnFace, 0xFF00000F, passes
  // and yields index 15.
  if ((bits & kSystemColorFlag) != kSystemColorFlag) return Color;
  return SystemColorRGB(static_cast<int>(bits & kSystemIndexMask));
}

// Looks the value up as given: clBtnShadow is searched for as itself, not as clGray, whose RGB it
// has in the classic table.
std::optional<std::string> ColorToIdent(TColor Color) { return NameOf(kColorNames, Color); }

std::optional<TColor> IdentToColor(std::string_view Ident) { return ValueOf(kColorNames, Ident); }
