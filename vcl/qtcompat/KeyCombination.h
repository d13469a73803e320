#pragma once
// A key with its modifiers, as one step of a QKeySequence holds it: Qt 6's
// QKeyCombination, an int of the key and the modifier bits in Qt 5.

#include <QKeySequence>

namespace qtcompat {

inline Qt::Key KeyAt(const QKeySequence& Sequence, int Index) {
#if QT_VERSION_MAJOR >= 6
  return Sequence[static_cast<uint>(Index)].key();
#else
  return static_cast<Qt::Key>(Sequence[static_cast<uint>(Index)] & ~Qt::KeyboardModifierMask);
#endif
}

inline Qt::KeyboardModifiers ModifiersAt(const QKeySequence& Sequence, int Index) {
#if QT_VERSION_MAJOR >= 6
  return Sequence[static_cast<uint>(Index)].keyboardModifiers();
#else
  return Qt::KeyboardModifiers(Sequence[static_cast<uint>(Index)] & Qt::KeyboardModifierMask);
#endif
}

// The sequence of the one key Key with Modifiers.
inline QKeySequence KeySequenceOf(Qt::KeyboardModifiers Modifiers, Qt::Key Key) {
#if QT_VERSION_MAJOR >= 6
  return QKeySequence(QKeyCombination(Modifiers, Key));
#else
  return QKeySequence(static_cast<int>(Modifiers) | Key);
#endif
}

}  // namespace qtcompat
