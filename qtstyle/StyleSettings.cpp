#include "qtstyle/StyleSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "qtstyle/StyleOptions.h"
#include "vcl/FormText.h"

namespace {

// Why a settings file was refused; the message is told with the file's name.
class ESettingsError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file descriptor closed with its scope.
class TFileHandle {
 public:
  explicit TFileHandle(int Descriptor) : descriptor_(Descriptor) {}
  ~TFileHandle() {
    if (descriptor_ >= 0) close(descriptor_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  int Get() const { return descriptor_; }

 private:
  int descriptor_;
};

std::string EnvironmentValue(const char* Name) {
  const char* value = std::getenv(Name);
  return value ? value : "";
}

[[noreturn]] void ThrowSystemError() { throw ESettingsError(std::strerror(errno)); }

std::string TooLarge() { return "larger than " + std::to_string(kMaxSettingsBytes) + " bytes"; }

// Reads what the file holds up to one byte past the bound, so that a file
// that grows while it is read is still refused rather than read on and on.
// The text grows as it is read: a settings file of a few lines costs a few
// lines, not the bound.
std::string ReadBounded(int Descriptor) {
  constexpr size_t kPiece = 4096;
  std::string text;
  size_t length = 0;
  while (length <= kMaxSettingsBytes) {
    text.resize(std::min(length + kPiece, kMaxSettingsBytes + 1));
    const ssize_t got = read(Descriptor, text.data() + length, text.size() - length);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowSystemError();
    }
    length += static_cast<size_t>(got);
  }
  if (length > kMaxSettingsBytes) throw ESettingsError(TooLarge());
  text.resize(length);
  return text;
}

// The whole text of a regular file. The type is checked on the opened file,
// not on its name, so that nothing put in its place meanwhile is read; opening
// does not wait for a pipe's writer, and a pipe or a device, which would
// stall or flood the application that loads the style, is refused unread.
// Missing is set, and nothing read, when there is no such file.
std::string ReadSettingsText(const std::string& Path, bool& Missing) {
  TFileHandle file(open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.Get() < 0) {
    if (errno == ENOENT) {
      Missing = true;
      return "";
    }
    ThrowSystemError();
  }
  struct stat status {};
  if (fstat(file.Get(), &status) != 0) ThrowSystemError();
  if (!S_ISREG(status.st_mode)) throw ESettingsError("not a regular file");
  if (static_cast<uintmax_t>(status.st_size) > kMaxSettingsBytes) throw ESettingsError(TooLarge());
  return ReadBounded(file.Get());
}

bool SameFont(const TFont& A, const TFont& B) {
  return A.Name() == B.Name() && A.Height() == B.Height() && A.Charset() == B.Charset() &&
         A.Color() == B.Color() && A.Style() == B.Style() && A.Pitch() == B.Pitch();
}

// A saved TKelvMenu or TKelvMenuStyleOptions holds no objects. One inside it,
// or a root of another class, would be created, of whatever class it names, in
// the program that loads the style: the reader refuses both before it creates
// anything.
template <class T>
TOwned<T> ParseOne(const std::string& Text) {
  return TOwned<T>(static_cast<T*>(CreateLoneComponentFromText(Text, T::StaticClass(), nullptr)));
}

TOwned<TKelvMenu> ParsePainter(const std::string& Text) { return ParseOne<TKelvMenu>(Text); }

// The shadow as the style's own settings file at Path gives it; on when there is none.
bool ReadMenuShadow(const std::string& Path) {
  try {
    bool missing = false;
    const std::string text = ReadSettingsText(Path, missing);
    return missing || ParseOne<TKelvMenuStyleOptions>(text)->MenuShadow();
  } catch (const std::exception& failure) {
    throw ESettingsError(Path + ": " + failure.what());
  }
}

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

TStyleSettings DefaultStyleSettings() { return {TOwned<TKelvMenu>(new TKelvMenu(nullptr)), false}; }

bool HasOwnFont(const TKelvMenu& Painter) {
  const TOwned<TKelvMenu> defaults(new TKelvMenu(nullptr));
  return !SameFont(*Painter.Font(), *defaults->Font());
}

TStyleSettings StyleSettingsOf(TOwned<TKelvMenu> Painter) {
  const bool fontSet = HasOwnFont(*Painter);
  return {std::move(Painter), fontSet};
}

bool TryReadStyleSettings(const std::string& Path, TStyleSettings& Settings, std::string& Error) {
  return TryReadStyleSettings(Path, StyleOptionsPath(Path), Settings, Error);
}

bool TryReadStyleSettings(const std::string& Path, const std::string& OptionsPath, TStyleSettings& Settings,
                          std::string& Error) {
  if (Path.empty()) {
    Settings = DefaultStyleSettings();
    return true;
  }
  try {
    bool missing = false;
    const std::string text = ReadSettingsText(Path, missing);
    TStyleSettings read = missing ? DefaultStyleSettings() : StyleSettingsOf(ParsePainter(text));
    read.MenuShadow = ReadMenuShadow(OptionsPath);
    Settings = std::move(read);
    return true;
  } catch (const std::exception& failure) {
    Error = failure.what();
  } catch (...) {
    Error = "cannot be read";  // nothing may escape into the program that loads the style
  }
  return false;
}

TStyleSettings ReadStyleSettings(const std::string& Path, std::ostream& Errors) {
  TStyleSettings settings;
  std::string error;
  if (TryReadStyleSettings(Path, settings, error)) return settings;
  Errors << "kelvmenu style: " << Path << ": " << error << "; the default settings are used\n";
  return DefaultStyleSettings();
}

bool TryReadStyleSettingsText(const std::string& Path, std::string& Text, std::string& Error) {
  try {
    bool missing = false;
    Text = ReadSettingsText(Path, missing);
    return true;
  } catch (const std::exception& failure) {
    Error = failure.what();
  }
  return false;
}

bool TryParseStyleSettings(const std::string& Text, TStyleSettings& Settings, std::string& Error) {
  try {
    Settings = StyleSettingsOf(ParsePainter(Text));
    return true;
  } catch (const std::exception& failure) {
    Error = failure.what();
  } catch (...) {
    Error = "cannot be read";
  }
  return false;
}

bool TryReadMenuShadow(const std::string& OptionsPath, bool& MenuShadow, std::string& Error) {
  try {
    MenuShadow = ReadMenuShadow(OptionsPath);
    return true;
  } catch (const std::exception& failure) {
    Error = failure.what();
  }
  return false;
}
