#pragma once
// The style's settings: one TKelvMenu read from its saved text form
// description. Reading never fails: whatever is wrong with the file is told in
// one line and the painter's defaults are used instead.

#include <iosfwd>
#include <string>

#include "component/KelvMenu3.h"

struct TStyleSettings {
  TOwned<TKelvMenu> Painter;
  // The file gave the painter a font of its own; otherwise each menu's own font is used.
  bool FontSet = false;
};

// The settings file: $KELVMENU_SETTINGS, else $XDG_CONFIG_HOME/kelvmenu/settings.txt,
// else ~/.config/kelvmenu/settings.txt; empty when no home is known either.
std::string StyleSettingsPath();

// Reads the settings of Path. A missing file (or an empty Path) gives the
// defaults silently; a file that is not a regular file, is larger than
// kMaxSettingsBytes, or holds no valid description of one TKelvMenu gives the
// defaults and one line on Errors that names the file and what is wrong (the
// reader's message names the line).
TStyleSettings ReadStyleSettings(const std::string& Path, std::ostream& Errors);

inline constexpr size_t kMaxSettingsBytes = 1 << 20;
