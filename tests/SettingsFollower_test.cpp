// The style follows its settings file while programs run: written in place,
// replaced by a rename, made where there was none, spoiled and mended, removed.

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/SettingsFollower.h"
#include "vcl/QtBridge.h"

namespace {

constexpr int kWaitMilliseconds = 5000;
// Long enough for a change that should be seen to have been seen: longer than the half second
// that a busy folder on the way (/tmp, where other programs make and remove files) may hold a
// reading back.
constexpr int kQuietMilliseconds = 800;

std::string Scheme(const char* Name) { return std::string("object KelvMenu1: TKelvMenu\n  ColorScheme = ") + Name + "\nend\n"; }

void WriteInPlace(const std::string& Path, const std::string& Text) {
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file, so the text is written when the function returns. Truncation comes first, so the file is
  // empty for a moment.
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Text;
}

// As editors and the settings program save: a new file renamed over the old.
void ReplaceByRename(const std::string& Path, const std::string& Text) {
  // Kept in the same folder as the target, because a rename cannot cross file systems.
  const std::string temporary = Path + ".new";
  std::ofstream(temporary, std::ios::binary) << Text;
  // A failed ASSERT leaves only this function; the test is marked as failed, but the calling test
  // goes on.
  ASSERT_EQ(std::rename(temporary.c_str(), Path.c_str()), 0);
}

// What a follower applies, and what a change should have it apply.
struct TApplied {
  std::optional<TKelvMenuColorScheme> Scheme;
  int Count = 0;

  TSettingsFollower::TApply Apply() {
    return [this](TStyleSettings Settings) {
      Scheme = Settings.Painter->ColorScheme();
      ++Count;
    };
  }

  // Makes Change: Expected is applied in time, or, with none expected, nothing is in a quiet spell.
  void ExpectAfter(const std::function<void()>& Change, std::optional<TKelvMenuColorScheme> Expected) {
    Scheme.reset();
    const int before = Count;
    Change();
    if (Expected) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return Scheme.has_value(); }, kWaitMilliseconds));
      EXPECT_EQ(Scheme, Expected);
    } else {
      QTest::qWait(kQuietMilliseconds);
      EXPECT_EQ(Count, before);
    }
  }
};

TEST(SettingsFollower, EachSaveIsFollowedAndAnUnreadableFileKeepsTheLastGoodOnesToldOnce) {
  QTemporaryDir dir;
  const std::string folder = dir.filePath("kelvmenu").toStdString();
  const std::string path = folder + "/settings.txt";
  TApplied applied;
  std::ostringstream told;
  TSettingsFollower follower(path, applied.Apply(), told);

  struct TStep {
    const char* What;
    std::function<void()> Change;
    std::optional<TKelvMenuColorScheme> Applied;  // none: nothing applied
    int LinesTold;  // in all, so far
  };
  const TStep steps[] = {
      {"folder and file made",
       [&] {
         QDir().mkpath(QString::fromStdString(folder));
         WriteInPlace(path, Scheme("csOrange"));
       },
       csOrange, 0},
      {"written in place", [&] { WriteInPlace(path, Scheme("csBlue")); }, csBlue, 0},
      {"replaced by a rename", [&] { ReplaceByRename(path, Scheme("csOlive")); }, csOlive, 0},
      {"replaced by a rename again", [&] { ReplaceByRename(path, Scheme("csSky")); }, csSky, 0},
      {"spoiled", [&] { ReplaceByRename(path, "object KelvMenu1: TKelvMenu\n"); }, std::nullopt, 1},
      {"spoiled otherwise", [&] { WriteInPlace(path, "garbage"); }, std::nullopt, 1},
      {"mended", [&] { WriteInPlace(path, Scheme("csRed")); }, csRed, 1},
      {"spoiled after mending", [&] { WriteInPlace(path, "garbage"); }, std::nullopt, 2},
      {"removed", [&] { std::remove(path.c_str()); }, csWindows, 2},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    applied.ExpectAfter(step.Change, step.Applied);
    // On a busy machine the line about a spoiled file may come after the quiet spell.
    const auto lines_told = [&] {
      const std::string lines = told.str();
      return std::count(lines.begin(), lines.end(), '\n');
    };
    QTest::qWaitFor([&] { return lines_told() >= step.LinesTold; }, kWaitMilliseconds);
    EXPECT_EQ(lines_told(), step.LinesTold) << told.str();
  }
  EXPECT_NE(told.str().find("the last good settings are kept"), std::string::npos) << told.str();
}

TEST(SettingsFollower, SettingsThatCannotBeAppliedAreToldOnceAndNothingReachesQt) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  std::ostringstream told;
  int tries = 0;
  TSettingsFollower follower(
      path,
      [&](TStyleSettings) {
        // Counted before the throw, so the wait below sees the attempt although it fails.
        ++tries;
        // An int slips past a handler for std::exception; only a catch-all keeps it from
        // travelling up into Qt's event loop.
        throw 26;  // not even a std::exception
      },
      told);
  // The second save must be tried although the first one failed, yet the two failures together
  // give a single line.
  for (const char* scheme : {"csOrange", "csBlue"}) {
    const int before = tries;
    ReplaceByRename(path, Scheme(scheme));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tries > before; }, kWaitMilliseconds)) << scheme;
  }
  const std::string lines = told.str();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
}

// Points Link at Target, as people re-point their dotfiles.
void Relink(const std::string& Target, const std::string& Link) {
  EXPECT_EQ(QProcess::execute("ln", {"-sfn", QString::fromStdString(Target), QString::fromStdString(Link)}), 0);
}

void MakeFolder(const std::string& Path) { EXPECT_TRUE(QDir().mkpath(QString::fromStdString(Path))); }

void RemoveFolder(const std::string& Path) { EXPECT_TRUE(QDir(QString::fromStdString(Path)).removeRecursively()); }

// What the path resolves to changes at one level or another, and every later
// save is followed there; a file the path no longer leads to is not.
TEST(SettingsFollower, WhatThePathResolvesToIsFollowedAtEveryLevel) {
  struct TStep {
    const char* What;
    std::function<void()> Change;
    std::optional<TKelvMenuColorScheme> Applied;  // none: nothing applied
  };
  struct TScenario {
    const char* What;
    std::function<void()> Make;
    std::string Path;  // below the scenario's folder
    std::vector<TStep> Steps;
  };
  QTemporaryDir dir;
  std::string root;  // the scenario's folder
  const auto at = [&](const char* Name) { return root + "/" + Name; };
  const TScenario scenarios[] = {
      {"a settings file that is a link into a dotfiles folder",
       [&] {
         MakeFolder(at("dots"));
         MakeFolder(at("kelvmenu"));
         WriteInPlace(at("dots/a.txt"), Scheme("csOrange"));
         WriteInPlace(at("dots/b.txt"), Scheme("csBlue"));
         Relink("../dots/a.txt", at("kelvmenu/settings.txt"));
       },
       "kelvmenu/settings.txt",
       {{"its target written in place", [&] { WriteInPlace(at("dots/a.txt"), Scheme("csOlive")); }, csOlive},
        {"re-pointed", [&] { Relink("../dots/b.txt", at("kelvmenu/settings.txt")); }, csBlue},
        {"the new target written in place", [&] { WriteInPlace(at("dots/b.txt"), Scheme("csSky")); }, csSky},
        {"written in place again", [&] { WriteInPlace(at("dots/b.txt"), Scheme("csRed")); }, csRed},
        {"replaced by a rename", [&] { ReplaceByRename(at("dots/b.txt"), Scheme("csGreen")); }, csGreen},
        {"replaced by a rename again", [&] { ReplaceByRename(at("dots/b.txt"), Scheme("csPurple")); }, csPurple},
        {"the old target written", [&] { WriteInPlace(at("dots/a.txt"), Scheme("csBlack")); }, std::nullopt}}},
      {"a link to a link, the inner one re-pointed",
       [&] {
         MakeFolder(at("dots"));
         WriteInPlace(at("dots/a.txt"), Scheme("csOrange"));
         WriteInPlace(at("dots/b.txt"), Scheme("csBlue"));
         Relink(at("dots/a.txt"), at("dots/current.txt"));
         Relink(at("dots/current.txt"), at("settings.txt"));
       },
       "settings.txt",
       {{"the inner link re-pointed", [&] { Relink("b.txt", at("dots/current.txt")); }, csBlue},
        {"its target written in place", [&] { WriteInPlace(at("dots/b.txt"), Scheme("csSky")); }, csSky},
        {"replaced by a rename", [&] { ReplaceByRename(at("dots/b.txt"), Scheme("csRed")); }, csRed}}},
      {"a settings folder that is itself a link",
       [&] {
         MakeFolder(at("dotsA"));
         MakeFolder(at("dotsB"));
         MakeFolder(at("config"));
         WriteInPlace(at("dotsA/settings.txt"), Scheme("csOrange"));
         WriteInPlace(at("dotsB/settings.txt"), Scheme("csBlue"));
         Relink(at("dotsA"), at("config/kelvmenu"));
       },
       "config/kelvmenu/settings.txt",
       {{"re-pointed", [&] { Relink(at("dotsB"), at("config/kelvmenu")); }, csBlue},
        {"the file there written in place", [&] { WriteInPlace(at("dotsB/settings.txt"), Scheme("csSky")); }, csSky},
        {"replaced by a rename", [&] { ReplaceByRename(at("dotsB/settings.txt"), Scheme("csRed")); }, csRed},
        {"re-pointed back", [&] { Relink(at("dotsA"), at("config/kelvmenu")); }, csOrange},
        {"replaced by a rename there", [&] { ReplaceByRename(at("dotsA/settings.txt"), Scheme("csGreen")); }, csGreen},
        {"the other folder's file written", [&] { WriteInPlace(at("dotsB/settings.txt"), Scheme("csBlack")); },
         std::nullopt}}},
      {"the settings folder and its parent removed and made again",
       [&] {
         MakeFolder(at("config/kelvmenu"));
         WriteInPlace(at("config/kelvmenu/settings.txt"), Scheme("csOrange"));
       },
       "config/kelvmenu/settings.txt",
       {{"both removed", [&] { RemoveFolder(at("config")); }, csWindows},
        {"made again and the file written",
         [&] {
           MakeFolder(at("config/kelvmenu"));
           WriteInPlace(at("config/kelvmenu/settings.txt"), Scheme("csBlue"));
         },
         csBlue},
        {"written in place", [&] { WriteInPlace(at("config/kelvmenu/settings.txt"), Scheme("csSky")); }, csSky},
        {"replaced by a rename", [&] { ReplaceByRename(at("config/kelvmenu/settings.txt"), Scheme("csRed")); }, csRed},
        {"removed and made again one by one",
         [&] {
           RemoveFolder(at("config"));
           MakeFolder(at("config"));
           MakeFolder(at("config/kelvmenu"));
           ReplaceByRename(at("config/kelvmenu/settings.txt"), Scheme("csGreen"));
         },
         csGreen}}},
  };
  for (const TScenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.What);
    root = dir.filePath(QString::number(&scenario - scenarios)).toStdString();
    MakeFolder(root);
    scenario.Make();
    TApplied applied;
    std::ostringstream told;
    TSettingsFollower follower(at(scenario.Path.c_str()), applied.Apply(), told);
    for (const TStep& step : scenario.Steps) {
      SCOPED_TRACE(step.What);
      applied.ExpectAfter(step.Change, step.Applied);
    }
    EXPECT_EQ(told.str(), "");
  }
}

// The colour of the image column beside an item of Menu, which is shown anew.
QColor ImageColumnOf(QMenu& Menu, QAction* Item) {
  Menu.hide();
  Menu.popup(QPoint(10, 10));
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&Menu));
  const QRect place = Menu.actionGeometry(Item);
  // One pixel in from the item's left edge, at half its height, which stays clear of the item's
  // text.
  return Menu.grab().toImage().pixelColor(place.left() + 1, place.center().y());
}

TEST(SettingsFollower, StyleShowsTheNewSchemeInTheNextMenuItOpens) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  WriteInPlace(path, Scheme("csOrange"));
  // The variable is set only around the constructor, so that styles made by later tests do not
  // pick up this temporary file.
  setenv("KELVMENU_SETTINGS", path.c_str(), 1);
  KelvMenuStyle style(QStringLiteral("Fusion"));
  unsetenv("KELVMENU_SETTINGS");
  // Declared after the style, so it is destroyed first: setStyle does not take ownership, and the
  // menu must not outlive its style.
  QMenu menu;
  menu.setStyle(&style);
  QAction* item = menu.addAction("&Open");
  menu.addAction("&Close");
  EXPECT_EQ(ImageColumnOf(menu, item), QColor(0xF2, 0xA4, 0x00));
  ReplaceByRename(path, Scheme("csBlue"));
  const QColor blue(0x8A, 0xAF, 0xE5);
  // Each poll hides the menu and opens it again, since the new scheme is expected at the next
  // opening.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ImageColumnOf(menu, item) == blue; }, kWaitMilliseconds))
      << ImageColumnOf(menu, item).name().toStdString();
  menu.hide();
}

// Folders on the way are watched too: one where files come and go all the
// time (a home folder, /tmp) holds back no save for long.
TEST(SettingsFollower, BusyFolderOnTheWayHoldsBackNoSave) {
  QTemporaryDir dir;
  const std::string busy = dir.path().toStdString();
  MakeFolder(busy + "/kelvmenu");
  const std::string path = busy + "/kelvmenu/settings.txt";
  WriteInPlace(path, Scheme("csOrange"));
  TApplied applied;
  std::ostringstream told;
  TSettingsFollower follower(path, applied.Apply(), told);
  std::atomic<bool> done = false;
  std::thread churn([&] {
    for (int round = 0; !done; ++round) {
      const std::string name = busy + "/churn" + std::to_string(round % 2);
      WriteInPlace(name, "");
      std::remove(name.c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  applied.ExpectAfter([&] { ReplaceByRename(path, Scheme("csBlue")); }, csBlue);
  done = true;
  churn.join();
}

// A style made before the application object follows its file once the
// application exists, and has Qt say nothing of objects made too early.
TEST(SettingsFollower, StyleMadeBeforeTheApplicationFollowsOnceItExists) {
  QTemporaryDir dir;
  const QString path = dir.filePath("settings.txt");
  WriteInPlace(path.toStdString(), Scheme("csOrange"));
  QProcess program;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("KELVMENU_SETTINGS", path);
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(KELVMENU_BINARY_DIR "/tests/style_before_application"), QStringList());
  ASSERT_TRUE(program.waitForFinished(30000));
  const std::string errors = program.readAllStandardError().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0) << errors;
  for (const char* early : {"QSocketNotifier", "QObject", "Timers"})
    EXPECT_EQ(errors.find(early), std::string::npos) << errors;
}

// A program's menu that frees another menu when its style changes.
class TFreeingMenu : public QMenu {
 public:
  QMenu* Other = nullptr;

 protected:
  void changeEvent(QEvent* Event) override {
    if (Event->type() == QEvent::StyleChange) {
      // Freed before the base class handles the event; the null that follows makes a second style
      // change harmless.
      delete Other;
      Other = nullptr;
    }
    QMenu::changeEvent(Event);
  }
};

TEST(SettingsFollower, MenusAreLaidOutAnewEvenWhenOneFreesAnother) {
  KelvMenuStyle style(DefaultStyleSettings(), nullptr);
  auto* first = new TFreeingMenu;
  auto* second = new TFreeingMenu;
  // Done while Other is still null in both menus: setStyle itself sends a StyleChange event, which
  // would otherwise free a menu here already.
  for (QMenu* menu : {static_cast<QMenu*>(first), static_cast<QMenu*>(second)}) menu->setStyle(&style);
  first->Other = second;
  second->Other = first;
  const QPointer<QMenu> firstAlive(first);
  const QPointer<QMenu> secondAlive(second);
  style.UseSettings(TStyleSettings{});  // the defaults; the first menu told frees the other
  // Exactly one menu must be left. Two would mean that neither was told of the change. Which one
  // survives depends on the order of telling, so the test accepts either.
  ASSERT_NE(firstAlive.isNull(), secondAlive.isNull());
  QMenu* left = firstAlive ? firstAlive.data() : secondAlive.data();
  left->addAction("&Open");
  left->popup(QPoint(0, 0));
  EXPECT_TRUE(QTest::qWaitForWindowExposed(left));
  delete left;
}

}  // namespace
