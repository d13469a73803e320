#include "settings/SettingsDocument.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <set>
#include <sstream>
#include <vector>

#include "qtstyle/StyleOptions.h"
#include "qtstyle/StyleSettings.h"
#include "settings/SettingsRepair.h"
#include "vcl/FormText.h"

namespace {

// The form writer saves a font's attributes and an empty collection whatever
// they are; a property line that the defaults would write too tells the
// reader, which starts from the defaults, nothing.
std::string WithoutDefaultLines(const std::string& Text, const std::string& Defaults) {
  std::set<std::string> defaultLines;
  std::istringstream defaults(Defaults);
  for (std::string line; std::getline(defaults, line);)
    if (line.rfind("  ", 0) == 0 && line[2] != ' ') defaultLines.insert(line);
  std::istringstream lines(Text);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!defaultLines.contains(line)) kept += line + '\n';
  return kept;
}

// Writes Text to the file Path whole or not at all; false with Error when it cannot.
bool WriteWhole(const QString& Path, const std::string& Text, std::string& Error) {
  QSaveFile file(Path);
  // Unbuffered, the write tells how much reached the disk: buffered, a write
  // cut short by a full disk was found to commit the part that was written.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
      file.write(Text.data(), static_cast<qint64>(Text.size())) != static_cast<qint64>(Text.size()) ||
      !file.commit()) {
    Error = file.error() == QFileDevice::NoError ? "the file could not be written whole"
                                                 : file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace

TSettingsDocument::TSettingsDocument(std::string Path) : path_(std::move(Path)), options_path_(StyleOptionsPath(path_)) {
  Defaults();
}

void TSettingsDocument::SetPath(std::string Path) {
  options_path_ = StyleOptionsPath(Path);
  path_ = std::move(Path);
}

void TSettingsDocument::SetPath(std::string Path, std::string OptionsPath) {
  path_ = std::move(Path);
  options_path_ = std::move(OptionsPath);
}

void TSettingsDocument::Take(TOwned<TKelvMenu> Painter) {
  painter_ = std::move(Painter);
  if (painter_->Name().empty()) painter_->SetName(kSettingsPainterName);
}

bool TSettingsDocument::Revert(std::string& Error) {
  TStyleSettings settings = DefaultStyleSettings();
  std::string text;
  std::vector<std::string> problems;
  const bool readable = TryReadStyleSettingsText(path_, text, Error) &&
                        (text.empty() || ReadKeepingWhatReads(text, settings, problems)) &&
                        TryReadMenuShadow(options_path_, settings.MenuShadow, Error);
  Take(std::move(settings.Painter));
  menu_shadow_ = saved_menu_shadow_ = settings.MenuShadow;
  saved_text_ = Text();
  if (!problems.empty()) {
    Error.clear();
    for (const std::string& problem : problems) Error += (Error.empty() ? "" : "\n") + problem;
  }
  // What was read of a repaired file differs from it: a save writes the repair.
  if (readable && !problems.empty()) saved_text_ = text;
  return readable && problems.empty();
}

void TSettingsDocument::Defaults() {
  const bool first = !painter_;
  Take(DefaultStyleSettings().Painter);
  menu_shadow_ = TStyleSettings().MenuShadow;
  if (first) saved_text_ = Text();
}

bool TSettingsDocument::Save(std::string& Error) {
  const QString path = QString::fromStdString(path_);
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) {
    Error = "cannot make the folder " + folder.toStdString();
    return false;
  }
  const std::string text = Text();
  if (!WriteWhole(path, text, Error)) return false;
  saved_text_ = text;
  return SaveStyleOptions(Error);
}

bool TSettingsDocument::SaveStyleOptions(std::string& Error) {
  const QString path = QString::fromStdString(options_path_);
  if (menu_shadow_ == TStyleSettings().MenuShadow && !QFileInfo::exists(path)) {
    saved_menu_shadow_ = menu_shadow_;
    return true;
  }
  if (!WriteWhole(path, StyleOptionsText(menu_shadow_), Error)) {
    Error = path.toStdString() + ": " + Error;
    return false;
  }
  saved_menu_shadow_ = menu_shadow_;
  return true;
}

std::string TSettingsDocument::Text() const { return SettingsText(*painter_); }

void TSettingsDocument::Use(TOwned<TKelvMenu> Painter) { Take(std::move(Painter)); }

std::string SettingsText(const TKelvMenu& Painter) {
  TOwned<TKelvMenu> defaults = DefaultStyleSettings().Painter;
  defaults->SetName(Painter.Name());
  // The writer only reads what it writes.
  return WithoutDefaultLines(WriteComponentText(const_cast<TKelvMenu*>(&Painter)), WriteComponentText(defaults.get()));
}
