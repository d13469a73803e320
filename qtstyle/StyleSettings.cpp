#include "qtstyle/StyleSettings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "vcl/FormText.h"

namespace {

// Why a settings file was refused; the message is told with the file's name.
class ESettingsError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string EnvironmentValue(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? value : "";
}

// Reads the whole file, refusing anything but a regular file: a pipe or a
// device would stall or flood the application that loads the style.
std::string ReadSettingsText(const std::filesystem::path& File) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(File, error)) throw ESettingsError("not a regular file");
  const auto size = std::filesystem::file_size(File, error);
  if (error) throw ESettingsError(error.message());
  if (size > kMaxSettingsBytes) throw ESettingsError("larger than " + std::to_string(kMaxSettingsBytes) + " bytes");
  std::ifstream in(File, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) throw ESettingsError("cannot be read");
  return text;
}

bool SameFont(const TFont& A, const TFont& B) {
  return A.Name() == B.Name() && A.Height() == B.Height() && A.Charset() == B.Charset() &&
         A.Color() == B.Color() && A.Style() == B.Style() && A.Pitch() == B.Pitch();
}

TOwned<TKelvMenu> ParsePainter(const std::string& Text) {
  TOwned<TComponent> root(CreateComponentFromText(Text, nullptr));
  if (!Is<TKelvMenu>(root.get()))
    throw ESettingsError("describes a " + root->ClassName() + ", not a TKelvMenu");
  return TOwned<TKelvMenu>(static_cast<TKelvMenu*>(root.release()));
}

TStyleSettings DefaultSettings() { return {TOwned<TKelvMenu>(new TKelvMenu(nullptr)), false}; }

}  // namespace

std::string StyleSettingsPath() {
  if (std::string named = EnvironmentValue("KELVMENU_SETTINGS"); !named.empty()) return named;
  std::string config = EnvironmentValue("XDG_CONFIG_HOME");
  if (config.empty()) {
    const std::string home = EnvironmentValue("HOME");
    if (home.empty()) return "";
    config = home + "/.config";
  }
  return config + "/kelvmenu/settings.txt";
}

TStyleSettings ReadStyleSettings(const std::string& Path, std::ostream& Errors) {
  std::error_code error;
  if (Path.empty() || !std::filesystem::exists(Path, error)) return DefaultSettings();
  try {
    TStyleSettings settings{ParsePainter(ReadSettingsText(Path)), false};
    settings.FontSet = !SameFont(*settings.Painter->Font(), *DefaultSettings().Painter->Font());
    return settings;
  } catch (const std::exception& failure) {
    Errors << "kelvmenu style: " << Path << ": " << failure.what() << "; the default settings are used\n";
  }
  return DefaultSettings();
}
