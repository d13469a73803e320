#pragma once
// Colours: RGB values and the system colours that stand for the desktop's.
//
// A TColor is an RGB value 0x00BBGGRR (red in the lowest byte) or a system
// colour, 0xFF000000 plus the system colour index, which ColorToRGB turns into
// RGB only when pixels are computed. clNone and clDefault are markers that
// ColorToRGB passes through unchanged.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TColor = int32_t;

constexpr TColor RGB(int R, int G, int B) {
  return static_cast<TColor>((R & 0xFF) | ((G & 0xFF) << 8) | ((B & 0xFF) << 16));
}
constexpr TColor SystemColor(int Index) { return static_cast<TColor>(0xFF000000u | static_cast<uint32_t>(Index)); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clHotLight = SystemColor(26);
inline constexpr TColor clGradientActiveCaption = SystemColor(27);
inline constexpr TColor clGradientInactiveCaption = SystemColor(28);
inline constexpr TColor clMenuHighlight = SystemColor(29);
inline constexpr TColor clMenuBar = SystemColor(30);

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// What Pixels reads outside the bitmap.
inline constexpr TColor CLR_INVALID = -1;

// RGB values of the system colours, by system colour index.
inline constexpr int kSystemColorCount = 31;
using TSystemColorTable = std::array<TColor, kSystemColorCount>;

// The classic desktop colours, used when no GUI application is running.
const TSystemColorTable& ClassicSystemColors();
// Pins the system colours to Table, for pictures that must not depend on the
// desktop (tests). std::nullopt returns to the running application's palette.
void SetSystemColors(std::optional<TSystemColorTable> Table);

class QPalette;

// While it lives, system colours are Palette's instead of the running
// application's (a pinned table still comes first): the palette of a widget as
// Qt hands it to a style, with what a style sheet set in it, for what is
// painted of that widget. Scopes nest; the GUI thread's only.
class TSystemPaletteScope {
 public:
  explicit TSystemPaletteScope(const QPalette& Palette);
  ~TSystemPaletteScope();
  TSystemPaletteScope(const TSystemPaletteScope&) = delete;
  TSystemPaletteScope& operator=(const TSystemPaletteScope&) = delete;

 private:
  const QPalette* outer_;
};

// A system colour as RGB (from the pinned table, else the palette of the
// innermost TSystemPaletteScope, else the running GUI application's palette,
// else the classic table); any other value unchanged.
TColor ColorToRGB(TColor Color);

// The colour names a form description uses ("clBtnFace"), both ways.
std::optional<std::string> ColorToIdent(TColor Color);
std::optional<TColor> IdentToColor(std::string_view Ident);  // case-insensitive
