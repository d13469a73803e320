/*
 * Finds themes and turns them into settings, and keeps a person's own ones as files. Nothing is
 * cached: a listing reads the folders anew, so a change on disk shows at the next call. An empty
 * Path marks a built-in scheme, and Load chooses by it between building the settings in memory and
 * reading a file. Names pass IsGoodName before they become a path in the own folder, and both
 * saved and exported text goes through WriteWhole.
 */
#include "settings/ThemeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

#include "settings/SettingsDocument.h"

namespace {

const char* const kThemesFolder = "/kelvmenu/themes";
const char* const kThemeSuffix = ".txt";

// A variable that is set but empty counts as unset, so XDG_DATA_HOME="" still gives the fallback.
std::string Environment(const char* Name, const std::string& Otherwise) {
  const char* value = std::getenv(Name);
  return value && *value ? value : Otherwise;
}

std::string DefaultOwnFolder() {
  const std::string home = Environment("HOME", "");
  return Environment("XDG_DATA_HOME", home.empty() ? "" : home + "/.local/share") + kThemesFolder;
}

std::vector<std::string> DefaultPackageFolders() {
  std::vector<std::string> folders;
  std::istringstream dirs(Environment("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
  // Keeps the order of the list, on which Themes() builds its precedence. "/a::/b" gives two
  // folders: an empty piece would name /kelvmenu/themes at the root.
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty()) folders.push_back(dir + kThemesFolder);
  return folders;
}

// The themes of Folder by name.
void AddThemes(const std::string& Folder, bool Own, std::map<std::string, TTheme>& Themes) {
  const QDir dir(QString::fromStdString(Folder));
  // A missing folder adds nothing. Only the last suffix is cut, so "Dark.Blue.txt" is the theme
  // "Dark.Blue". The assignment replaces an entry of the same name, so the folder added last wins.
  for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*") + kThemeSuffix}, QDir::Files, QDir::Name))
    Themes[file.completeBaseName().toStdString()] = {file.completeBaseName().toStdString(),
                                                     file.absoluteFilePath().toStdString(), Own};
}

// QSaveFile writes to a temporary file and puts it in place at commit(). When a step fails, the &&
// chain stops before that, and a file already at Path keeps its old text.
bool WriteWhole(const std::string& Path, const std::string& Text, std::string& Error) {
  QSaveFile file(QString::fromStdString(Path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      file.write(Text.data(), static_cast<qint64>(Text.size())) != static_cast<qint64>(Text.size()) ||
      !file.commit()) {
    Error = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace

const std::vector<const char*>& SchemeNames() {
  // Load casts an index in this list to TKelvMenuColorScheme: "Olive" at 2 becomes value 2. Moving
  // an entry here without the enumeration would give a name another scheme's colours.
  static const std::vector<const char*> names = {"System", "Blue",   "Olive",  "Silver", "Sky",
                                                 "Black",  "Orange", "Purple", "Green",  "Red"};
  return names;
}

TThemeStore::TThemeStore() : TThemeStore(DefaultOwnFolder(), DefaultPackageFolders()) {}

TThemeStore::TThemeStore(std::string OwnFolder, std::vector<std::string> PackageFolders)
    : own_folder_(std::move(OwnFolder)), package_folders_(std::move(PackageFolders)) {}

std::vector<TTheme> TThemeStore::Themes() const {
  std::vector<TTheme> themes;
  for (const char* scheme : SchemeNames()) themes.push_back({scheme, "", false});
  // Holds one theme per name, sorted by bytes: "Zebra" comes before "apple".
  std::map<std::string, TTheme> files;
  // The first folder of the list wins, as with every XDG list; one's own win over all.
  for (auto folder = package_folders_.rbegin(); folder != package_folders_.rend(); ++folder)
    AddThemes(*folder, false, files);
  AddThemes(own_folder_, true, files);
  // The schemes are not in the map, so an own Red.txt hides no scheme: the list then has two
  // entries named "Red", the file's after the scheme's.
  for (auto& [name, theme] : files) themes.push_back(std::move(theme));
  return themes;
}

bool TThemeStore::Find(const std::string& Name, TTheme& Theme) const {
  const std::vector<TTheme> themes = Themes();
  // A file theme of a scheme's name comes after the scheme and is the one meant.
  const auto found = std::find_if(themes.rbegin(), themes.rend(), [&](const TTheme& T) { return T.Name == Name; });
  // Theme is left as it was when the name is not found.
  if (found == themes.rend()) return false;
  Theme = *found;
  return true;
}

bool TThemeStore::Load(const TTheme& Theme, TStyleSettings& Settings, std::string& Error) {
  if (Theme.Path.empty()) {
    const auto& names = SchemeNames();
    // Theme.Name must be one of SchemeNames() here, as it is in the entries Themes() makes; "Red"
    // gives 9.
    const auto scheme = std::find(names.begin(), names.end(), Theme.Name) - names.begin();
    Settings = DefaultStyleSettings();
    Settings.Painter->SetColorScheme(static_cast<TKelvMenuColorScheme>(scheme));
    Settings.Painter->SetName(kSettingsPainterName);
    return true;
  }
  // A theme that has gone missing is an error, not the defaults.
  if (!QFileInfo::exists(QString::fromStdString(Theme.Path))) {
    Error = "no such file";
    return false;
  }
  return TryReadStyleSettings(Theme.Path, Settings, Error);
}

bool TThemeStore::IsGoodName(const std::string& Name, std::string& Error) {
  // Without the cast, bytes of UTF-8 letters would be negative where char is signed and count as
  // control characters: "é" is C3 A9.
  const bool control = std::any_of(Name.begin(), Name.end(), [](char C) { return static_cast<unsigned char>(C) < ' '; });
  // The length is in bytes, so 51 letters "é" are 102 and too long. The empty name is ruled out
  // before Name[0] is read. A leading '.' would also make a hidden file, which the listing in
  // AddThemes passes over.
  if (Name.empty() || Name.size() > kMaxNameLength || control || Name.find('/') != std::string::npos ||
      Name[0] == '.') {
    Error = "a theme's name is one line of at most " + std::to_string(kMaxNameLength) +
            " characters, with no '/' and not starting with '.'";
    return false;
  }
  return true;
}

// Does not check Name; callers run IsGoodName first, so that the path stays inside the own folder.
std::string TThemeStore::OwnPath(const std::string& Name) const { return own_folder_ + "/" + Name + kThemeSuffix; }

bool TThemeStore::Save(const std::string& Name, const std::string& Text, std::string& Error) const {
  if (!IsGoodName(Name, Error)) return false;
  // Makes missing parents too and succeeds when the folder exists, so the first save needs no
  // preparation.
  if (!QDir().mkpath(QString::fromStdString(own_folder_))) {
    Error = "cannot make the folder " + own_folder_;
    return false;
  }
  return WriteWhole(OwnPath(Name), Text, Error);
}

bool TThemeStore::Rename(const std::string& Name, const std::string& NewName, std::string& Error) const {
  if (!IsGoodName(Name, Error) || !IsGoodName(NewName, Error)) return false;
  // Refuses to replace another theme, unlike Save; giving a theme its present name is refused as
  // well.
  if (QFileInfo::exists(QString::fromStdString(OwnPath(NewName)))) {
    Error = "there is a theme named " + NewName + " already";
    return false;
  }
  if (!QFile::rename(QString::fromStdString(OwnPath(Name)), QString::fromStdString(OwnPath(NewName)))) {
    Error = "there is no own theme named " + Name;
    return false;
  }
  return true;
}

// Works on the own folder alone. A packaged theme or scheme that the removed one hid is found by
// that name again.
bool TThemeStore::Remove(const std::string& Name, std::string& Error) const {
  if (!IsGoodName(Name, Error)) return false;
  if (!QFile::remove(QString::fromStdString(OwnPath(Name)))) {
    Error = "there is no own theme named " + Name;
    return false;
  }
  return true;
}

bool TThemeStore::Import(const std::string& Path, std::string& Name, std::string& Error) const {
  TStyleSettings settings;
  if (!TryReadStyleSettings(Path, settings, Error)) return false;
  if (!QFileInfo::exists(QString::fromStdString(Path))) {
    Error = "no such file";
    return false;
  }
  // Set before Save checks it, so the caller has the name even when Save refuses.
  // "/tmp/Evening.txt" gives "Evening", and an own theme already named so is replaced.
  Name = QFileInfo(QString::fromStdString(Path)).completeBaseName().toStdString();
  // What is kept is the settings as read, written anew: nothing of the file but what the style reads.
  return Save(Name, SettingsText(*settings.Painter), Error);
}

bool TThemeStore::Export(const TTheme& Theme, const std::string& Path, std::string& Error) {
  TStyleSettings settings;
  // Path is touched only once the theme has loaded. A scheme, which has no file, is written out as
  // settings like any other theme.
  return Load(Theme, settings, Error) && WriteWhole(Path, SettingsText(*settings.Painter), Error);
}
