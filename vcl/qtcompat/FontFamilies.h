#pragma once
// Gives a font the families to try in order. Qt 6 takes the first as the
// font's family; Qt 5 keeps the family apart, so it is set too, or the font
// would name no family and a font dialog opened on it would show another.

#include <QFont>
#include <QStringList>

namespace qtcompat {

inline void SetFontFamilies(QFont& Font, const QStringList& Families) {
#if QT_VERSION_MAJOR < 6
  if (!Families.isEmpty()) Font.setFamily(Families.first());
#endif
  Font.setFamilies(Families);
}

}  // namespace qtcompat
