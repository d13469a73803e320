#pragma once
// Named sets of settings a person picks from and shares: the ten colour
// schemes, the themes that come with the package ($XDG_DATA_DIRS, by default
// /usr/local/share and /usr/share, under kelvmenu/themes/) and the person's
// own ($XDG_DATA_HOME, by default ~/.local/share, under kelvmenu/themes/).
// A theme file is a settings file, NAME.txt, read with the same limits and
// refusals as the settings file: it describes one painter and nothing else,
// so that a theme from anywhere runs nothing. An own theme hides a packaged
// one of the same name.

#include <string>
#include <vector>

#include "qtstyle/StyleSettings.h"

struct TTheme {
  std::string Name;
  std::string Path;  // empty for a colour scheme
  bool Own = false;
};

class TThemeStore {
 public:
  // The folders from the environment, as above.
  TThemeStore();
  TThemeStore(std::string OwnFolder, std::vector<std::string> PackageFolders);

  const std::string& OwnFolder() const { return own_folder_; }

  // The schemes in the order of their enumeration, then the themes by name.
  std::vector<TTheme> Themes() const;
  // The theme of that name; false when there is none.
  bool Find(const std::string& Name, TTheme& Theme) const;

  // Theme's settings; false with Error when its file cannot be read.
  static bool Load(const TTheme& Theme, TStyleSettings& Settings, std::string& Error);

  // Writes Text (settings as the settings file holds them) as the own theme Name,
  // replacing one of that name. A name is one line of at most kMaxNameLength
  // bytes that is no path: no '/', not starting with '.'.
  bool Save(const std::string& Name, const std::string& Text, std::string& Error) const;
  bool Rename(const std::string& Name, const std::string& NewName, std::string& Error) const;
  bool Remove(const std::string& Name, std::string& Error) const;
  // Reads the theme file at Path as any theme is read and keeps it as an own
  // theme named after the file; Name tells which.
  bool Import(const std::string& Path, std::string& Name, std::string& Error) const;

  // Writes Theme's settings to Path, to be imported elsewhere.
  static bool Export(const TTheme& Theme, const std::string& Path, std::string& Error);

  static bool IsGoodName(const std::string& Name, std::string& Error);

 private:
  std::string OwnPath(const std::string& Name) const;

  std::string own_folder_;
  std::vector<std::string> package_folders_;
};

inline constexpr size_t kMaxNameLength = 100;

// The names of the ten schemes as a person knows them, in the order of the enumeration.
const std::vector<const char*>& SchemeNames();
