#include "qtstyle/ShownFontSize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

#include "vcl/QtBridge.h"

namespace {

// Qt rounds a size in points to hundredths of a pixel before it rounds it to a
// whole pixel: 9.3725 pt at 96 dots per inch, 12.4967 px, becomes 12.50 px and
// then 13 px, not the 12 that rounding once gives.
constexpr double kHundredths = 100;

}  // namespace

int FontDotsPerInch(const QWidget* Widget) {
  if (Widget) return Widget->logicalDpiY();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return qRound(screen->logicalDotsPerInchY());
  return kScreenPixelsPerInch;
}

int PixelSizeOfPoints(double Points, int DotsPerInch) {
  const double hundredths = std::floor(((Points * DotsPerInch) / kPointsPerInch) * kHundredths + 0.5) / kHundredths;
  // However small or large a size a program asks for, the height stays a pixel
  // size a font can have: a height of 0 would be the class library's default size.
  return qRound(std::clamp(hundredths, 1.0, static_cast<double>(INT_MAX)));
}

QFont ShownFont(const QFont& Source, int DotsPerInch) {
  if (Source.pixelSize() > 0 || !(Source.pointSizeF() > 0)) return Source;
  QFont shown(Source);
  shown.setPixelSize(PixelSizeOfPoints(Source.pointSizeF(), DotsPerInch));
  return shown;
}

void AssignShownFont(TFont& Font, const QFont& Source, int DotsPerInch) {
  AssignQFont(Font, ShownFont(Source, DotsPerInch));
}

const QFont& TShownFont::Of(const QFont& Source, int DotsPerInch) {
  if (!kept_ || kept_->DotsPerInch != DotsPerInch || kept_->Source != Source)
    kept_ = TKept{Source, DotsPerInch, ShownFont(Source, DotsPerInch)};
  return kept_->Shown;
}
