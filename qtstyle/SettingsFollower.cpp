#include "qtstyle/SettingsFollower.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <sys/stat.h>

#include <ostream>
#include <vector>

#include "qtstyle/StyleOptions.h"

namespace {

// Long enough to gather the events of one save (write, rename, folder change).
constexpr int kSettleMilliseconds = 50;

// What changes when the file is written or replaced: its inode, size and times.
std::string OneFileIdentity(const std::string& Path) {
  struct stat status {};
  if (stat(Path.c_str(), &status) != 0) return "none";
  return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino) + ':' +
         std::to_string(status.st_size) + ':' + std::to_string(status.st_mtim.tv_sec) + '.' +
         std::to_string(status.st_mtim.tv_nsec) + ':' + std::to_string(status.st_ctim.tv_sec) + '.' +
         std::to_string(status.st_ctim.tv_nsec);
}

// The settings file's identity and that of the style's own settings file beside it.
std::string FileIdentity(const std::string& Path) {
  return OneFileIdentity(Path) + '|' + OneFileIdentity(StyleOptionsPath(Path));
}

// The folder to watch for the file to appear in: its own, else the one that
// would hold that (a settings folder not made yet).
QString FolderToWatch(const QFileInfo& File) {
  const QFileInfo folder(File.absolutePath());
  if (folder.isDir()) return folder.absoluteFilePath();
  const QFileInfo parent(folder.absolutePath());
  return parent.isDir() ? parent.absoluteFilePath() : QString();
}

}  // namespace

TSettingsFollower::TSettingsFollower(std::string Path, TApply Apply, std::ostream& Errors)
    : path_(std::move(Path)), apply_(std::move(Apply)), errors_(Errors), seen_(FileIdentity(path_)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  QObject::connect(&settle_, &QTimer::timeout, [this] { Reread(); });
  const auto changed = [this] { settle_.start(); };
  QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, changed);
  QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, changed);
  Watch();
}

// A file replaced by a rename is a new file: the watch on the old one has
// gone with it and is put on the new one; a folder made since is watched.
void TSettingsFollower::Watch() {
  const QFileInfo file(QString::fromStdString(path_));
  const QString folder = FolderToWatch(file);
  const QStringList folders = watcher_.directories();
  for (const QString& watched : folders)
    if (watched != folder) watcher_.removePath(watched);
  if (!folder.isEmpty() && !folders.contains(folder)) watcher_.addPath(folder);
  for (const QFileInfo& watched : {file, QFileInfo(QString::fromStdString(StyleOptionsPath(path_)))})
    if (watched.exists() && !watcher_.files().contains(watched.absoluteFilePath()))
      watcher_.addPath(watched.absoluteFilePath());
}

void TSettingsFollower::Reread() {
  Watch();
  const std::string identity = FileIdentity(path_);
  if (identity == seen_) return;  // another file of the folder changed
  seen_ = identity;
  TStyleSettings settings;
  std::string error;
  if (TryReadStyleSettings(path_, settings, error) && Applied(std::move(settings), error)) {
    told_ = false;
    return;
  }
  if (!told_)
    errors_ << "kelvmenu style: " << path_ << ": " << error << "; the last good settings are kept\n";
  told_ = true;
}

// Runs from Qt's event loop, which no exception may reach.
bool TSettingsFollower::Applied(TStyleSettings Settings, std::string& Error) {
  try {
    apply_(std::move(Settings));
    return true;
  } catch (const std::exception& failure) {
    Error = failure.what();
  } catch (...) {
    Error = "cannot be applied";
  }
  return false;
}

// The menus are gathered first and each is checked before it is told: a
// program's own menu may free widgets when its style changes.
void RelayOutMenus(const QStyle& Style) {
  std::vector<QPointer<QWidget>> menus;
  for (QWidget* widget : QApplication::allWidgets())
    if (widget->style() == &Style && (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget)))
      menus.emplace_back(widget);
  for (const QPointer<QWidget>& menu : menus) {
    if (!menu) continue;
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(menu.data(), &changed);
  }
}
