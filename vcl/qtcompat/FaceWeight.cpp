#include "vcl/qtcompat/FaceWeight.h"

#if QT_VERSION_MAJOR < 6

#include <QFontDatabase>

#include <climits>
#include <cstdlib>
#include <utility>

namespace qtcompat {

namespace {

// Qt 5's weights and the OpenType weights Qt 6 gives them, in ascending order.
constexpr std::pair<int, int> kOpenTypeWeights[] = {{QFont::Thin, 100},  {QFont::ExtraLight, 200}, {QFont::Light, 300},
                                                    {QFont::Normal, 400}, {QFont::Medium, 500},    {QFont::DemiBold, 600},
                                                    {QFont::Bold, 700},   {QFont::ExtraBold, 800}, {QFont::Black, 900}};

// The OpenType weight of the Qt 5 weight nearest to Weight, as Qt 6 converts one.
int OpenTypeWeight(int Weight) {
  int nearest = kOpenTypeWeights[0].second, distance = INT_MAX;
  for (const auto& [qt5, openType] : kOpenTypeWeights) {
    if (std::abs(qt5 - Weight) >= distance) break;
    distance = std::abs(qt5 - Weight);
    nearest = openType;
  }
  return nearest;
}

// Qt's distance of a face from a request: the weights apart, far more for a slant that differs.
constexpr int kOtherSlant = 0x1000;

template <class WeightScale>
QString NearestFace(const QFontDatabase& Database, const QFont& Font, const QStringList& Styles, WeightScale Scale) {
  QString nearest;
  int distance = INT_MAX;
  for (const QString& style : Styles) {
    const int apart = std::abs(Scale(Font.weight()) - Scale(Database.weight(Font.family(), style))) +
                      (Database.italic(Font.family(), style) == Font.italic() ? 0 : kOtherSlant);
    if (apart >= distance) continue;
    distance = apart;
    nearest = style;
  }
  return nearest;
}

}  // namespace

void TakeQt6Face(QFont& Font) {
  if (!Font.styleName().isEmpty()) return;
  const QFontDatabase database;
  const QStringList styles = database.styles(Font.family());
  const QString qt6 = NearestFace(database, Font, styles, OpenTypeWeight);
  if (qt6.isEmpty() || qt6 == NearestFace(database, Font, styles, [](int Weight) { return Weight; })) return;
  Font.setWeight(database.weight(Font.family(), qt6));
}

}  // namespace qtcompat

#else

namespace qtcompat {

void TakeQt6Face(QFont&) {}

}  // namespace qtcompat

#endif
