#include "settings/RunningQtPrograms.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>

namespace {

// A process's map of loaded files names Qt's core library of either version.
bool LoadsQt(const QString& Process) {
  QFile maps(Process + QStringLiteral("/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  const QByteArray loaded = maps.readAll();
  return loaded.contains("/libQt5Core.so") || loaded.contains("/libQt6Core.so");
}

// The file name a process was started by, as Qt names an application that does not name itself.
std::string StartedAs(const QString& Process) {
  QFile command(Process + QStringLiteral("/cmdline"));
  if (!command.open(QIODevice::ReadOnly)) return "";
  const QByteArray first = command.readAll().split('\0').value(0);
  return QFile::decodeName(first).section('/', -1).toStdString();
}

}  // namespace

std::vector<std::string> RunningQtPrograms() {
  std::vector<std::string> names;
  const QDir proc(QStringLiteral("/proc"));
  for (const QFileInfo& process : proc.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isNumber = false;
    process.fileName().toInt(&isNumber);
    if (!isNumber || process.ownerId() != getuid() || !LoadsQt(process.filePath())) continue;
    if (const std::string name = StartedAs(process.filePath()); !name.empty()) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}
