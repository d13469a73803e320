#pragma once
// Reading a settings text that is partly broken: every property line that
// reads is kept, and each line that does not is left out and named, so that
// one mistyped value does not cost the rest of the file.

#include <string>
#include <vector>

#include "qtstyle/StyleSettings.h"

// How many broken lines are left out before the text counts as unreadable.
inline constexpr size_t kMaxRepairedLines = 64;

// Reads Text into Settings. True when it read whole; otherwise Problems holds
// one message per line left out ("Line 3: ..."), in line order. False when
// the text cannot be read even so (a broken first line, no end, more than
// kMaxRepairedLines broken lines): Settings is then as it was and Problems
// holds the reason.
bool ReadKeepingWhatReads(std::string Text, TStyleSettings& Settings, std::vector<std::string>& Problems);
