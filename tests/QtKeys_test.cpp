// The one table between shortcuts and Qt's keys, read both ways: the menu host
// watches a shortcut's key sequence, the Qt style shows an action's key
// sequence as a shortcut.

#include <QKeySequence>
#include <gtest/gtest.h>

#include "vcl/QtKeys.h"
#include "vcl/qtcompat/KeyCombination.h"

namespace {

constexpr TShortCut kNumPad5 = 0x65;
constexpr TShortCut kNumPadPlus = 0x6B;
constexpr TShortCut kF5 = 0x74;
constexpr TShortCut kF24 = 0x87;
constexpr TShortCut kEnter = 0x0D;
constexpr TShortCut kDelete = 0x2E;
constexpr TShortCut kSemicolon = 0xBA;

TEST(QtKeys, ShortCutAndKeySequenceNameTheSameKeyBothWays) {
  struct TCase {
    TShortCut ShortCut;
    QKeySequence Sequence;
  };
  const TCase cases[] = {
      {scCtrl | 'S', QKeySequence(Qt::CTRL | Qt::Key_S)},
      {scShift | scCtrl | scAlt | '7', QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_7)},
      {kF5, QKeySequence(Qt::Key_F5)},
      {scShift | kF24, QKeySequence(Qt::SHIFT | Qt::Key_F24)},
      {kEnter, QKeySequence(Qt::Key_Return)},
      {scAlt | kDelete, QKeySequence(Qt::ALT | Qt::Key_Delete)},
      {kNumPad5, QKeySequence(Qt::KeypadModifier | Qt::Key_5)},
      {scCtrl | kNumPadPlus, qtcompat::KeySequenceOf(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus)},
      {kSemicolon, QKeySequence(Qt::Key_Semicolon)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Sequence.toString().toStdString());
    EXPECT_EQ(KeySequenceOf(c.ShortCut), c.Sequence);
    EXPECT_EQ(ShortCutOf(c.Sequence), c.ShortCut);
  }
}

// Every key the table holds, with every set of modifiers, comes back as the
// same shortcut: no two shortcuts share a key sequence.
TEST(QtKeys, EveryShortCutWithAKeySequenceComesBackFromIt) {
  int named = 0;
  for (TShortCut modifiers : {scNone, scShift, scCtrl, scAlt, TShortCut(scShift | scCtrl | scAlt)}) {
    for (int code = 0; code < 256; ++code) {
      const auto shortCut = static_cast<TShortCut>(modifiers | code);
      const QKeySequence sequence = KeySequenceOf(shortCut);
      if (sequence.isEmpty()) continue;
      ++named;
      EXPECT_EQ(ShortCutOf(sequence), shortCut) << sequence.toString().toStdString();
    }
  }
  EXPECT_GT(named, 5 * 100);
}

TEST(QtKeys, SequencesNoShortCutExpressesHaveNone) {
  const QKeySequence sequences[] = {
      QKeySequence(),
      QKeySequence(Qt::META | Qt::Key_X),
      QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_D),
      QKeySequence(Qt::Key_Asterisk),  // the number pad's asterisk is a key of its own
      QKeySequence(Qt::Key_Launch0),
  };
  for (const QKeySequence& sequence : sequences)
    EXPECT_EQ(ShortCutOf(sequence), scNone) << sequence.toString().toStdString();
  EXPECT_TRUE(KeySequenceOf(scCtrl | 0xFF).isEmpty());
}

}  // namespace
