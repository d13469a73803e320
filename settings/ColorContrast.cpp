#include "settings/ColorContrast.h"

#include <algorithm>
#include <cmath>

namespace {

// A channel of sRGB (0 to 1) on the linear scale that luminance is measured on.
double Linear(double Channel) {
  constexpr double kLinearLimit = 0.03928, kLinearSlope = 12.92, kOffset = 0.055, kGamma = 2.4;
  return Channel <= kLinearLimit ? Channel / kLinearSlope : std::pow((Channel + kOffset) / (1 + kOffset), kGamma);
}

double Luminance(const QColor& Color) {
  constexpr double kRed = 0.2126, kGreen = 0.7152, kBlue = 0.0722;
  return kRed * Linear(Color.redF()) + kGreen * Linear(Color.greenF()) + kBlue * Linear(Color.blueF());
}

}  // namespace

double ContrastRatio(const QColor& Text, const QColor& Background) {
  // The luminance of the glare every screen reflects, added to both.
  constexpr double kFlare = 0.05;
  const double a = Luminance(Text) + kFlare, b = Luminance(Background) + kFlare;
  return std::max(a, b) / std::min(a, b);
}
