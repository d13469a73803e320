#pragma once
// The settings being edited: one TKelvMenu, the file it comes from and goes
// to, the style's own settings in the file beside it (qtstyle/StyleOptions.h),
// and whether they differ from what the files hold.
//
// Saving writes the whole text to a temporary file beside the settings file
// and renames it over the file only once it is complete, so that a crash or a
// full disk leaves the old file as it was. Only what differs from the
// painter's defaults is written; the style's own settings file is written
// when it exists or what it would hold is not the default.

#include <string>

#include "component/KelvMenu3.h"

// The name a saved painter goes by, as a form names its first one.
inline constexpr const char* kSettingsPainterName = "KelvMenu1";

// Painter's settings as a settings file holds them: what differs from the defaults.
std::string SettingsText(const TKelvMenu& Painter);

class TSettingsDocument {
 public:
  // Starts from the defaults; Revert reads the file.
  explicit TSettingsDocument(std::string Path);

  const std::string& Path() const { return path_; }
  // The settings being edited; edits show in Modified and are saved by Save.
  TKelvMenu& Painter() const { return *painter_; }
  // Menus cast the compositor's shadow (the style's own settings).
  bool MenuShadow() const { return menu_shadow_; }
  void SetMenuShadow(bool Value) { menu_shadow_ = Value; }

  // Reads the file again. A missing file gives the defaults. A file with lines
  // that cannot be read keeps every line that can, returns false, names each
  // line left out in Error (one line each) and counts as modified, so that a
  // save writes the repaired file. One that cannot be read at all gives the
  // defaults, returns false and says why in Error, and counts as unmodified,
  // so that only a save replaces it.
  bool Revert(std::string& Error);
  // Edits another file from now on (Save As); nothing is read or written.
  void SetPath(std::string Path);
  // Edits Path, with the style's own settings in OptionsPath (a program's settings use the main ones).
  void SetPath(std::string Path, std::string OptionsPath);
  const std::string& OptionsPath() const { return options_path_; }
  // The painter's defaults (a change until saved).
  void Defaults();
  // Writes the settings to the file, making its folder when missing; false
  // with Error when it cannot, the file then as it was.
  bool Save(std::string& Error);

  // The settings as they would be saved.
  std::string Text() const;
  // Edits Painter from now on (a theme picked): a change until saved.
  void Use(TOwned<TKelvMenu> Painter);
  // The settings differ from what the file was read or saved with.
  bool Modified() const { return Text() != saved_text_ || menu_shadow_ != saved_menu_shadow_; }

 private:
  void Take(TOwned<TKelvMenu> Painter);
  bool SaveStyleOptions(std::string& Error);

  std::string path_;
  std::string options_path_;
  TOwned<TKelvMenu> painter_;
  std::string saved_text_;
  bool menu_shadow_ = true;
  bool saved_menu_shadow_ = true;
};
