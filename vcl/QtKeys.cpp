/*
 * Translates shortcuts to Qt key sequences and back through one table indexed by virtual key code,
 * built on first use and constant afterwards. Towards Qt, the low byte picks the entry directly
 * and the modifiers are added; the way back strips the modifiers and searches the table for the
 * key that remains. Both directions read the same modifier list, so a shortcut whose key is in the
 * table survives the round trip.
 */
#include "vcl/QtKeys.h"

#include <array>
#include <utility>

#include "vcl/qtcompat/KeyCombination.h"

namespace {

constexpr TShortCut kVirtualKeyMask = 0x00FF;
constexpr int kVirtualKeys = 256;
constexpr int kKeypad = Qt::KeypadModifier;

// The modifiers a shortcut can hold, each with its Qt modifier.
constexpr std::array<std::pair<TShortCut, Qt::KeyboardModifier>, 3> kModifiers{
    {{scShift, Qt::ShiftModifier}, {scCtrl, Qt::ControlModifier}, {scAlt, Qt::AltModifier}}};

// The Qt key of every virtual key code that has one (Qt::KeypadModifier marks
// the number pad's keys); 0 for the others.
const std::array<int, kVirtualKeys>& QtKeys() {
  static const std::array<int, kVirtualKeys> keys = [] {
    std::array<int, kVirtualKeys> k{};
    const std::pair<int, int> named[] = {
        {0x08, Qt::Key_Backspace},  {0x09, Qt::Key_Tab},          {0x0D, Qt::Key_Return},
        {0x13, Qt::Key_Pause},      {0x14, Qt::Key_CapsLock},     {0x1B, Qt::Key_Escape},
        {0x20, Qt::Key_Space},      {0x21, Qt::Key_PageUp},       {0x22, Qt::Key_PageDown},
        {0x23, Qt::Key_End},        {0x24, Qt::Key_Home},         {0x25, Qt::Key_Left},
        {0x26, Qt::Key_Up},         {0x27, Qt::Key_Right},        {0x28, Qt::Key_Down},
        {0x2C, Qt::Key_Print},      {0x2D, Qt::Key_Insert},       {0x2E, Qt::Key_Delete},
        {0x90, Qt::Key_NumLock},    {0x91, Qt::Key_ScrollLock},   {0xBA, Qt::Key_Semicolon},
        {0xBB, Qt::Key_Equal},      {0xBC, Qt::Key_Comma},        {0xBD, Qt::Key_Minus},
        {0xBE, Qt::Key_Period},     {0xBF, Qt::Key_Slash},        {0xC0, Qt::Key_QuoteLeft},
        {0xDB, Qt::Key_BracketLeft}, {0xDC, Qt::Key_Backslash},   {0xDD, Qt::Key_BracketRight},
        {0xDE, Qt::Key_Apostrophe}, {0x6A, kKeypad | Qt::Key_Asterisk}, {0x6B, kKeypad | Qt::Key_Plus},
        {0x6D, kKeypad | Qt::Key_Minus}, {0x6E, kKeypad | Qt::Key_Period}, {0x6F, kKeypad | Qt::Key_Slash},
    };
    for (const auto& [code, key] : named) k[code] = key;
    for (int letter = 0; letter < 26; ++letter) k['A' + letter] = Qt::Key_A + letter;
    for (int digit = 0; digit <= 9; ++digit) {
      k['0' + digit] = Qt::Key_0 + digit;
      // The number pad's digits share Qt's key values with the main row and differ by the keypad
      // flag alone: 0x67 becomes Key_7 with the flag, 0x37 Key_7 without it, so the search back
      // can tell them apart.
      k[0x60 + digit] = kKeypad | (Qt::Key_0 + digit);
    }
    for (int f = 0; f < 24; ++f) k[0x70 + f] = Qt::Key_F1 + f;
    return k;
  }();
  return keys;
}

}  // namespace

QKeySequence KeySequenceOf(TShortCut ShortCut) {
  const int key = QtKeys()[ShortCut & kVirtualKeyMask];
  // Modifiers without a known key must not become a sequence of their own. With a key, 0x404F
  // splits into Ctrl and 0x4F, giving Key_O with the control modifier.
  if (!key) return {};
  int modifiers = 0;
  for (const auto& [flag, modifier] : kModifiers)
    if (ShortCut & flag) modifiers |= modifier;
  return QKeySequence(key | modifiers);
}

TShortCut ShortCutOf(const QKeySequence& Sequence) {
  if (Sequence.count() != 1) return scNone;
  TShortCut modifiers = scNone;
  Qt::KeyboardModifiers rest = qtcompat::ModifiersAt(Sequence, 0);
  for (const auto& [flag, modifier] : kModifiers) {
    if (!rest.testFlag(modifier)) continue;
    modifiers |= flag;
    // Clearing each modifier taken leaves in rest only the keypad flag and modifiers a shortcut
    // cannot express, which the test below tells apart.
    rest &= ~modifier;
  }
  // Of the other modifiers only the number pad's is a part of the key.
  if (rest & ~Qt::KeypadModifier) return scNone;
  const int key = static_cast<int>(rest) | qtcompat::KeyAt(Sequence, 0);
  const auto& keys = QtKeys();
  for (int code = 0; code < kVirtualKeys; ++code)
    if (keys[code] == key) return static_cast<TShortCut>(modifiers | code);
  return scNone;
}
