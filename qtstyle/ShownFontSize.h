#pragma once
// A program's fonts as Qt shows them. Qt draws a font given in points at the
// logical resolution of the screen it is drawn on, which under Qt 5 is the
// desktop's forced font resolution (Xft.dpi, 120 for KDE's "Force font DPI"),
// and under Qt 6 nearly always 96, a forced resolution becoming a device pixel
// ratio. The style measures and paints a menu's font at that size, in whole
// pixels, so that its captions are as large as the program's other text. A
// form's menus keep the class library's 96 dots per inch (vcl/QtBridge.h); a
// font given in pixels is the same size everywhere.

#include <QFont>

#include <optional>

class QWidget;
class TFont;

// The logical dots per inch Qt draws Widget's text at: its screen's, rounded
// as Qt rounds them; without a widget the primary screen's, and without a
// screen the class library's 96.
int FontDotsPerInch(const QWidget* Widget);

// The whole pixel size Qt asks a face for when it draws Points at DotsPerInch.
int PixelSizeOfPoints(double Points, int DotsPerInch);

// Source as Qt draws it at DotsPerInch: a font given in points in the pixel
// size Qt draws it with there, one given in pixels as it is.
QFont ShownFont(const QFont& Source, int DotsPerInch);

// Copies Source into Font as AssignQFont does, at the pixel size Qt draws it with at DotsPerInch.
void AssignShownFont(TFont& Font, const QFont& Source, int DotsPerInch);

// ShownFont of the font last asked about, kept: a menu asks about one font item after item.
class TShownFont {
 public:
  const QFont& Of(const QFont& Source, int DotsPerInch);

 private:
  struct TKept {
    QFont Source;
    int DotsPerInch;
    QFont Shown;
  };
  std::optional<TKept> kept_;  // none until a font is asked about: no font is made at start
};
