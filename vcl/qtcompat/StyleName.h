#pragma once
// The key a style was created by (QStyleFactory::create). Qt 6 keeps it as the
// style's name; Qt 5 only as its object name.

#include <QString>
#include <QStyle>

namespace qtcompat {

inline QString StyleName(const QStyle& Style) {
#if QT_VERSION_MAJOR >= 6
  return Style.name();
#else
  return Style.objectName();
#endif
}

}  // namespace qtcompat
