#pragma once
// A key with its modifiers, as one step of a QKeySequence holds it: Qt 6's
// QKeyCombination, an int of the key and the modifier bits in Qt 5.

#include <QKeySequence>

namespace qtcompat {

#if QT_VERSION_MAJOR >= 6
using TKeyCode = QKeyCombination;

constexpr TKeyCode KeyCodeOf(Qt::KeyboardModifiers Modifiers, Qt::Key Key) { return QKeyCombination(Modifiers, Key); }
constexpr Qt::Key KeyOf(TKeyCode Code) { return Code.key(); }
constexpr Qt::KeyboardModifiers ModifiersOf(TKeyCode Code) { return Code.keyboardModifiers(); }
#else
using TKeyCode = int;

constexpr TKeyCode KeyCodeOf(Qt::KeyboardModifiers Modifiers, Qt::Key Key) { return static_cast<int>(Modifiers) | Key; }
constexpr Qt::Key KeyOf(TKeyCode Code) { return static_cast<Qt::Key>(Code & ~Qt::KeyboardModifierMask); }
constexpr Qt::KeyboardModifiers ModifiersOf(TKeyCode Code) {
  return Qt::KeyboardModifiers(Code & Qt::KeyboardModifierMask);
}
#endif

inline Qt::Key KeyAt(const QKeySequence& Sequence, int Index) { return KeyOf(Sequence[static_cast<uint>(Index)]); }

inline Qt::KeyboardModifiers ModifiersAt(const QKeySequence& Sequence, int Index) {
  return ModifiersOf(Sequence[static_cast<uint>(Index)]);
}

// The sequence of the one key Key with Modifiers.
inline QKeySequence KeySequenceOf(Qt::KeyboardModifiers Modifiers, Qt::Key Key) {
  return QKeySequence(KeyCodeOf(Modifiers, Key));
}

}  // namespace qtcompat
