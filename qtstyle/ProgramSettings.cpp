#include "qtstyle/ProgramSettings.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

namespace {

const char kFolderName[] = "apps";
const char kSuffix[] = ".txt";
// A file name of the folder holds the name and the suffix.
constexpr size_t kMaxFileName = 255;

std::string FolderOf(const std::string& Path) {
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

}  // namespace

std::string ProgramSettingsFolder(const std::string& SettingsPath) {
  if (SettingsPath.empty()) return "";
  return FolderOf(SettingsPath) + kFolderName;
}

bool IsProgramSettingsName(const std::string& Name) {
  return !Name.empty() && Name.front() != '.' && Name.find_first_of(std::string("/\0", 2)) == std::string::npos &&
         Name.size() + std::size(kSuffix) - 1 <= kMaxFileName;
}

std::string ProgramSettingsPath(const std::string& SettingsPath, const std::string& Name) {
  if (SettingsPath.empty() || !IsProgramSettingsName(Name)) return "";
  return ProgramSettingsFolder(SettingsPath) + '/' + Name + kSuffix;
}

std::vector<std::string> ProgramsWithOwnSettings(const std::string& SettingsPath) {
  std::vector<std::string> names;
  if (SettingsPath.empty()) return names;
  const QDir folder(QString::fromStdString(ProgramSettingsFolder(SettingsPath)));
  const QString suffix = QString::fromLatin1(kSuffix);
  for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*") + suffix}, QDir::Files, QDir::Name)) {
    const std::string name = file.fileName().chopped(suffix.size()).toStdString();
    if (IsProgramSettingsName(name)) names.push_back(name);
  }
  return names;
}

// Qt names an application after the file name it was started by until the program names it;
// before the application object exists, that name tells, as Qt will.
std::string RunningProgramName() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationName().toStdString();
  return program_invocation_short_name;
}
