#pragma once
// Where the library's shortcuts meet Qt's keys: one table between a TShortCut
// (a virtual key code with Shift, Ctrl and Alt) and Qt's key combinations,
// read one way to watch a shortcut and the other way to show a Qt action's
// key sequence as a shortcut. Going through Qt's keys rather than their text
// keeps the mapping free of the language Qt names its keys in.

#include <QKeySequence>

#include "vcl/Menus.h"

// The key sequence of a shortcut; empty for a key the table does not hold.
QKeySequence KeySequenceOf(TShortCut ShortCut);

// The shortcut of a key sequence of one key with any of Shift, Ctrl and Alt;
// scNone for a sequence of several keys, one with another modifier (Meta), or
// a key the table does not hold.
TShortCut ShortCutOf(const QKeySequence& Sequence);
