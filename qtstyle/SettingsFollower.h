#pragma once
// Follows the settings file, and the style's own settings file beside it
// (StyleOptions.h), while the application runs: when either file is
// written, replaced by a rename (as editors and the settings program save),
// removed, or appears where there was none, its settings are read again and
// handed on. What is followed is what the path resolves to, at every level: a
// file or folder on the way that is a link and is pointed elsewhere, folders
// removed and made again. A file that becomes unreadable keeps the last good
// settings and is told in one line, once, until it reads well again. Lives on
// the GUI thread: changes arrive through its event loop, never while a menu is
// being painted. Made before the application object, it starts following once
// that exists.

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QString>
#include <QTimer>

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "qtstyle/StyleSettings.h"

class QStyle;

class TSettingsFollower {
 public:
  using TApply = std::function<void(TStyleSettings)>;

  // Follows Path from now on (its present settings are the caller's); Apply
  // gets each new reading, Errors the line about a file that cannot be read.
  TSettingsFollower(std::string Path, TApply Apply, std::ostream& Errors);
  // The same with the style's own settings followed at OptionsPath instead of beside Path.
  TSettingsFollower(std::string Path, std::string OptionsPath, TApply Apply, std::ostream& Errors);
  ~TSettingsFollower();
  TSettingsFollower(const TSettingsFollower&) = delete;
  TSettingsFollower& operator=(const TSettingsFollower&) = delete;

 private:
  // Starts the followers made before the application object, which now exists.
  static void StartWaitingFollowers();
  void WaitForApplication();
  void Watch();
  void Changed();
  // Puts the watches on what Path resolves to now; false when it resolved to something else meanwhile.
  bool WatchedAsResolved();
  void Reread();
  // Hands Settings on; false with Error when that failed.
  bool Applied(TStyleSettings Settings, std::string& Error);

  std::string path_;
  std::string options_path_;
  TApply apply_;
  std::ostream& errors_;
  std::unique_ptr<QFileSystemWatcher> watcher_;  // made once the application exists
  std::map<QString, std::string> watched_;        // each watched path: the identity it had when watched
  QTimer settle_;  // one reading for the burst of events that one save makes
  QElapsedTimer burst_;  // since the burst's first event
  std::string seen_;  // the file's identity and times when last read
  bool told_ = false;
};

// Has every menu and menu bar that Style paints laid out anew, as after a
// change of style, so that items are measured with new settings.
void RelayOutMenus(const QStyle& Style);
