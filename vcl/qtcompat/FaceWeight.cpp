#include "vcl/qtcompat/FaceWeight.h"

#if QT_VERSION_MAJOR < 6

#include <QFontDatabase>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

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

struct TFace {
  QString Style;
  int Weight;
  bool Italic;
};

// The faces of Font's family, each asked of the database once for both scales.
std::vector<TFace> FacesOf(const QFontDatabase& Database, const QFont& Font) {
  std::vector<TFace> faces;
  for (const QString& style : Database.styles(Font.family()))
    faces.push_back({style, Database.weight(Font.family(), style), Database.italic(Font.family(), style)});
  return faces;
}

// The face of Faces nearest to Font on a weight scale; none when there are no faces.
template <class WeightScale>
const TFace* NearestFace(const std::vector<TFace>& Faces, const QFont& Font, WeightScale Scale) {
  const TFace* nearest = nullptr;
  int distance = INT_MAX;
  for (const TFace& face : Faces) {
    const int apart = std::abs(Scale(Font.weight()) - Scale(face.Weight)) + (face.Italic == Font.italic() ? 0 : kOtherSlant);
    if (apart >= distance) continue;
    distance = apart;
    nearest = &face;
  }
  return nearest;
}

}  // namespace

void TakeQt6Face(QFont& Font) {
  if (!Font.styleName().isEmpty()) return;
  const QFontDatabase database;
  const std::vector<TFace> faces = FacesOf(database, Font);
  const TFace* qt6 = NearestFace(faces, Font, OpenTypeWeight);
  if (!qt6 || qt6 == NearestFace(faces, Font, [](int Weight) { return Weight; })) return;
  Font.setWeight(qt6->Weight);
}

}  // namespace qtcompat

#else

namespace qtcompat {

void TakeQt6Face(QFont&) {}

}  // namespace qtcompat

#endif
