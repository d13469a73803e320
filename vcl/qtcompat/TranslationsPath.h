#pragma once
// The folder of Qt's own translations (qtbase_de.qm, ...). Qt 6 names library
// folders with path(); Qt 5 with location().

#include <QLibraryInfo>
#include <QString>

namespace qtcompat {

inline QString TranslationsPath() {
#if QT_VERSION_MAJOR >= 6
  return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#else
  return QLibraryInfo::location(QLibraryInfo::TranslationsPath);
#endif
}

}  // namespace qtcompat
