#include "qtstyle/SettingsFollower.h"

#include "qtstyle/PathWatchPoints.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <sys/stat.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "qtstyle/StyleOptions.h"

namespace {

// Long enough to gather the events of one save (write, rename, folder change).
constexpr int kSettleMilliseconds = 50;
// A folder on the way where files come and go all the time holds back a reading no longer than this.
constexpr int kMaxBurstMilliseconds = 500;
// Resolving and watching again while what the path resolves to changes under it; a path that
// keeps changing is watched as it was last resolved, and its next change is followed again.
constexpr int kMaxWatchRounds = 8;

// What changes when the file is written or replaced: its inode, size and times.
std::string OneFileIdentity(const std::string& Path) {
  struct stat status {};
  if (stat(Path.c_str(), &status) != 0) return "none";
  return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino) + ':' +
         std::to_string(status.st_size) + ':' + std::to_string(status.st_mtim.tv_sec) + '.' +
         std::to_string(status.st_mtim.tv_nsec) + ':' + std::to_string(status.st_ctim.tv_sec) + '.' +
         std::to_string(status.st_ctim.tv_nsec);
}

// Which file or folder a watch on Path sits on.
std::string WatchedIdentity(const QString& Path) {
  struct stat status {};
  if (lstat(QFile::encodeName(Path).constData(), &status) != 0) return "none";
  return std::to_string(status.st_dev) + ':' + std::to_string(status.st_ino);
}

std::vector<QString> PathsOf(const TWatchPoints& Points) {
  std::vector<QString> paths = Points.Folders;
  if (!Points.File.isEmpty()) paths.push_back(Points.File);
  return paths;
}

// What to watch for the settings file at Path and the style's own file at OptionsPath.
std::vector<QString> WatchedPathsOf(const std::string& Path, const std::string& OptionsPath) {
  std::vector<QString> paths = PathsOf(WatchPointsOf(Path));
  for (const QString& path : PathsOf(WatchPointsOf(OptionsPath)))
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  return paths;
}

// The settings file's identity and that of the style's own settings file.
std::string FileIdentity(const std::string& Path, const std::string& OptionsPath) {
  return OneFileIdentity(Path) + '|' + OneFileIdentity(OptionsPath);
}

// The followers made before the application object, waiting for it.
std::vector<TSettingsFollower*>& WaitingFollowers() {
  static std::vector<TSettingsFollower*> waiting;
  return waiting;
}

}  // namespace

TSettingsFollower::TSettingsFollower(std::string Path, TApply Apply, std::ostream& Errors)
    : TSettingsFollower(Path, StyleOptionsPath(Path), std::move(Apply), Errors) {}

TSettingsFollower::TSettingsFollower(std::string Path, std::string OptionsPath, TApply Apply, std::ostream& Errors)
    : path_(std::move(Path)),
      options_path_(std::move(OptionsPath)),
      apply_(std::move(Apply)),
      errors_(Errors),
      seen_(FileIdentity(path_, options_path_)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMilliseconds);
  QObject::connect(&settle_, &QTimer::timeout, [this] { Reread(); });
  // A watcher made before the application has no event loop to tell it anything.
  if (QCoreApplication::instance())
    Watch();
  else
    WaitForApplication();
}

TSettingsFollower::~TSettingsFollower() { std::erase(WaitingFollowers(), this); }

void TSettingsFollower::WaitForApplication() {
  static const bool hooked = (qAddPreRoutine(&TSettingsFollower::StartWaitingFollowers), true);
  (void)hooked;
  WaitingFollowers().push_back(this);
}

// Runs while the application object is being made: each follower reads, and
// starts watching, once the application's event loop runs. What changed in the
// meantime is read then.
void TSettingsFollower::StartWaitingFollowers() {
  for (TSettingsFollower* follower : std::exchange(WaitingFollowers(), {}))
    QMetaObject::invokeMethod(&follower->settle_, [follower] { follower->Reread(); }, Qt::QueuedConnection);
}

// A file replaced by a rename is a new file, a link pointed elsewhere leads to
// another, a folder made since lets the path go further: whatever the path
// resolves to now is watched, and watched again until that holds still.
void TSettingsFollower::Watch() {
  if (!watcher_) {
    watcher_ = std::make_unique<QFileSystemWatcher>();
    const auto changed = [this] { Changed(); };
    QObject::connect(watcher_.get(), &QFileSystemWatcher::fileChanged, changed);
    QObject::connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, changed);
  }
  for (int round = 1; !WatchedAsResolved(); ++round)
    if (round == kMaxWatchRounds) return;
}

// Each event of a burst puts the reading off, up to a bound from the burst's first.
void TSettingsFollower::Changed() {
  if (!settle_.isActive()) burst_.start();
  if (burst_.elapsed() < kMaxBurstMilliseconds) settle_.start();
}

bool TSettingsFollower::WatchedAsResolved() {
  const std::vector<QString> wanted = WatchedPathsOf(path_, options_path_);
  const QStringList watching = watcher_->files() + watcher_->directories();
  for (auto watched = watched_.begin(); watched != watched_.end();) {
    const bool kept = std::find(wanted.begin(), wanted.end(), watched->first) != wanted.end();
    if (!kept && watching.contains(watched->first)) watcher_->removePath(watched->first);
    watched = kept ? std::next(watched) : watched_.erase(watched);
  }
  for (const QString& path : wanted) {
    // A watch sits on the file or folder it was put on: one the path no longer leads to is put again.
    const std::string identity = WatchedIdentity(path);
    auto watched = watched_.find(path);
    if (watched != watched_.end() && watched->second == identity && watching.contains(path)) continue;
    if (watching.contains(path)) watcher_->removePath(path);
    watcher_->addPath(path);
    watched_[path] = identity;
  }
  return WatchedPathsOf(path_, options_path_) == wanted;
}

void TSettingsFollower::Reread() {
  Watch();
  const std::string identity = FileIdentity(path_, options_path_);
  if (identity == seen_) return;  // another file of the folder changed
  seen_ = identity;
  TStyleSettings settings;
  std::string error;
  if (TryReadStyleSettings(path_, options_path_, settings, error) && Applied(std::move(settings), error)) {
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
