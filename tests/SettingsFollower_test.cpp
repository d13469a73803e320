// The style follows its settings file while programs run: written in place,
// replaced by a rename, made where there was none, spoiled and mended, removed.

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/SettingsFollower.h"
#include "vcl/QtBridge.h"

namespace {

// Drives TSettingsFollower and KelvMenuStyle with real files in temporary folders and a running Qt
// event loop. Where a change should take effect, the tests poll with QTest::qWaitFor until it
// shows or the limit passes; where nothing should happen, they wait a fixed time and check that
// the count of calls stood still. The follower answers through a callback that receives the parsed
// settings and a stream that receives its complaints, and the tests watch both. The last test uses
// no file and hands settings straight to a style.
constexpr int kWaitMilliseconds = 5000;
// Long enough for a change that should be seen to have been seen.
constexpr int kQuietMilliseconds = 400;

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

TEST(SettingsFollower, EachSaveIsFollowedAndAnUnreadableFileKeepsTheLastGoodOnesToldOnce) {
  QTemporaryDir dir;
  // Not made yet: the follower starts while neither the folder nor the file exists.
  const std::string folder = dir.filePath("kelvmenu").toStdString();
  const std::string path = folder + "/settings.txt";
  // The callback and the follower refer to these locals, so they are declared before the follower
  // and outlive it.
  std::optional<TKelvMenuColorScheme> applied;
  int applications = 0;
  std::ostringstream told;
  TSettingsFollower follower(
      path,
      [&](TStyleSettings Settings) {
        applied = Settings.Painter->ColorScheme();
        ++applications;
      },
      told);

  struct TStep {
    const char* What;
    std::function<void()> Change;
    std::optional<TKelvMenuColorScheme> Applied;  // none: nothing applied
    int LinesTold;  // in all, so far
  };
  // Each step starts from the file the one before left, so the order matters. The second spoiling
  // adds no line because the file was already told as bad; mending it with csRed makes the next
  // spoiling count as new, which takes the total from 1 to 2. Removal applies the defaults,
  // csWindows, without a line.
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
    // Cleared so that the wait below cannot be met by the value the previous step left.
    applied.reset();
    const int before = applications;
    step.Change();
    if (step.Applied) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, kWaitMilliseconds));
      EXPECT_EQ(applied, step.Applied);
    } else {
      QTest::qWait(kQuietMilliseconds);
      EXPECT_EQ(applications, before);
    }
    const std::string lines = told.str();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), step.LinesTold) << lines;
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
