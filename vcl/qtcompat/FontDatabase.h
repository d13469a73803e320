#pragma once
// What the font database knows of a family. Qt 6 asks it through static
// functions; Qt 5 through an instance, which it builds cheaply from a shared cache.

#include <QFontDatabase>
#include <QString>

namespace qtcompat {

inline bool HasFontFamily(const QString& Family) {
#if QT_VERSION_MAJOR >= 6
  return QFontDatabase::hasFamily(Family);
#else
  return QFontDatabase().hasFamily(Family);
#endif
}

inline bool IsScalableFamily(const QString& Family) {
#if QT_VERSION_MAJOR >= 6
  return QFontDatabase::isScalable(Family);
#else
  return QFontDatabase().isScalable(Family);
#endif
}

inline QStringList FontFamilyStyles(const QString& Family) {
#if QT_VERSION_MAJOR >= 6
  return QFontDatabase::styles(Family);
#else
  return QFontDatabase().styles(Family);
#endif
}

inline QStringList FontFamilies() {
#if QT_VERSION_MAJOR >= 6
  return QFontDatabase::families();
#else
  return QFontDatabase().families();
#endif
}

}  // namespace qtcompat
