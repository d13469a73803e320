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

}  // namespace

std::vector<std::string> RunningQtPrograms() {
  std::vector<std::string> names;
  const QDir proc(QStringLiteral("/proc"));
  for (const QFileInfo& process : proc.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    bool isNumber = false;
    process.fileName().toInt(&isNumber);
    if (!isNumber || process.ownerId() != getuid() || !LoadsQt(process.filePath())) continue;
    const QString executable = QFileInfo(process.filePath() + QStringLiteral("/exe")).symLinkTarget();
    if (!executable.isEmpty()) names.push_back(QFileInfo(executable).fileName().toStdString());
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}
