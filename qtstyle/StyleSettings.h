#pragma once
// The style's settings: one TKelvMenu read from its saved text form
// description, and the style's own settings from the file beside it
// (StyleOptions.h). Reading never fails: whatever is wrong with the files is
// told in one line and the defaults are used instead.

#include <iosfwd>
#include <string>

#include "component/KelvMenu3.h"

struct TStyleSettings {
  TOwned<TKelvMenu> Painter;
  // The file gave the painter a font of its own; otherwise each menu's own font is used.
  bool FontSet = false;
  // Menus cast the compositor's shadow.
  bool MenuShadow = true;
};

// The settings file: $KELVMENU_SETTINGS, else $XDG_CONFIG_HOME/kelvmenu/settings.txt,
// else ~/.config/kelvmenu/settings.txt; empty when no home is known either.
std::string StyleSettingsPath();

// The painter's own defaults, with no font of their own.
TStyleSettings DefaultStyleSettings();

// Painter's font differs from the painter's default font: the menus take it instead of their own.
bool HasOwnFont(const TKelvMenu& Painter);

// Settings holding Painter, with a font of their own when HasOwnFont says so.
TStyleSettings StyleSettingsOf(TOwned<TKelvMenu> Painter);

// Reads the settings of Path, and the style's own settings beside it
// (StyleOptionsPath), into Settings. A missing file (or an empty Path) gives
// the defaults. A file that is not a regular file (a pipe, a device, a
// folder, a link that loops), is larger than kMaxSettingsBytes, or holds no
// valid description of one TKelvMenu (of one TKelvMenuStyleOptions beside it)
// leaves Settings as it was, returns false and says why in Error (the reader's
// message names the line; a fault of the file beside it, that file too). Reading never
// waits on a pipe or a device and never reads more than the bound.
bool TryReadStyleSettings(const std::string& Path, TStyleSettings& Settings, std::string& Error);
// The same with the style's own settings read from OptionsPath instead of the file beside Path.
bool TryReadStyleSettings(const std::string& Path, const std::string& OptionsPath, TStyleSettings& Settings,
                          std::string& Error);

// Reads the settings of Path; when TryReadStyleSettings refuses the file, the
// defaults and one line on Errors that names the file and what is wrong.
TStyleSettings ReadStyleSettings(const std::string& Path, std::ostream& Errors);

// The two steps of TryReadStyleSettings, for a program that edits the file:
// the text of Path, read with the same refusals (a missing file reads as
// empty), and the settings a text describes, refused as the file's would be.
bool TryReadStyleSettingsText(const std::string& Path, std::string& Text, std::string& Error);
bool TryParseStyleSettings(const std::string& Text, TStyleSettings& Settings, std::string& Error);
// The shadow as the style's own settings file OptionsPath gives it (on when there is none), read
// with the same refusals; false with Error, naming the file, and MenuShadow as it was when refused.
bool TryReadMenuShadow(const std::string& OptionsPath, bool& MenuShadow, std::string& Error);

inline constexpr size_t kMaxSettingsBytes = 1 << 20;
