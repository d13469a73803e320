// The style's own settings (the menus' shadow) in the file beside the
// painter's: read as safely as the painter's file, written by the settings
// program only when they say something, followed while programs run, and
// leaving the painter's file one TKelvMenu, as every reader of it expects.

#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "qtstyle/SettingsFollower.h"
#include "qtstyle/StyleOptions.h"
#include "qtstyle/StyleSettings.h"
#include "settings/SettingsDocument.h"
#include "settings/SettingsWindow.h"

namespace {

constexpr int kWaitMilliseconds = 5000;
const char kOrangePainter[] = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOrange\nend\n";

void Write(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }

std::string Read(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string Options(const std::string& Body) {
  return "object KelvMenuStyle1: TKelvMenuStyleOptions\n" + Body + "end\n";
}

class StyleOptionsFiles : public testing::Test {
 protected:
  std::string SettingsPath() const { return dir_.filePath("settings.txt").toStdString(); }
  std::string OptionsPath() const { return dir_.filePath("style.txt").toStdString(); }

  QTemporaryDir dir_;
};

TEST_F(StyleOptionsFiles, LieBesideThePaintersFile) {
  EXPECT_EQ(StyleOptionsPath("/home/u/.config/kelvmenu/settings.txt"), "/home/u/.config/kelvmenu/style.txt");
  EXPECT_EQ(StyleOptionsPath("/tmp/mine.txt"), "/tmp/style.txt");
  EXPECT_EQ(StyleOptionsPath("settings.txt"), "style.txt");
  EXPECT_EQ(StyleOptionsPath(""), "");
}

TEST_F(StyleOptionsFiles, AreReadWithThePaintersOrRefusedWithBoth) {
  const struct {
    const char* what;
    std::optional<std::string> options;  // none: no file
    bool read;
    bool shadow;
    const char* told;  // in the error of a refused file
  } cases[] = {
      {"no file", std::nullopt, true, true, ""},
      {"shadow off", Options("  MenuShadow = False\n"), true, false, ""},
      {"shadow on", Options("  MenuShadow = True\n"), true, true, ""},
      {"nothing said", Options(""), true, true, ""},
      {"an object inside", Options("  object X: TKelvMenu\n  end\n"), false, true, "inside a TKelvMenuStyleOptions"},
      {"a painter instead", kOrangePainter, false, true, "not a TKelvMenuStyleOptions"},
      {"an unknown property", Options("  MenuBlur = 3\n"), false, true, "Line 2"},
      {"not form text", std::string("MenuShadow=0\n"), false, true, "Line 1"},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Write(SettingsPath(), kOrangePainter);
    std::remove(OptionsPath().c_str());
    if (each.options) Write(OptionsPath(), *each.options);
    TStyleSettings settings = DefaultStyleSettings();
    settings.MenuShadow = !each.shadow;  // left as it was when the files are refused
    std::string error;
    ASSERT_EQ(TryReadStyleSettings(SettingsPath(), settings, error), each.read) << error;
    if (each.read) {
      EXPECT_EQ(settings.MenuShadow, each.shadow);
      EXPECT_EQ(settings.Painter->ColorScheme(), csOrange);
    } else {
      EXPECT_NE(error.find(OptionsPath()), std::string::npos) << error;
      EXPECT_NE(error.find(each.told), std::string::npos) << error;
      EXPECT_NE(settings.MenuShadow, each.shadow);
    }
  }
}

// What would stall or flood the program that loads the style is refused unread, as for the painter's file.
TEST_F(StyleOptionsFiles, APipeInItsPlaceIsRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(OptionsPath().c_str(), 0600), 0);
  TStyleSettings settings = DefaultStyleSettings();
  std::string error;
  EXPECT_FALSE(TryReadStyleSettings(SettingsPath(), settings, error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// The settings program writes the shadow beside the painter's file, which
// stays one TKelvMenu; with the shadow at its default and no file yet, none is made.
TEST_F(StyleOptionsFiles, TheSettingsProgramWritesTheShadowBesideThePainter) {
  TSettingsDocument document(SettingsPath());
  std::string error;
  ASSERT_TRUE(document.Save(error)) << error;
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(OptionsPath())));

  document.SetMenuShadow(false);
  EXPECT_TRUE(document.Modified());
  ASSERT_TRUE(document.Save(error)) << error;
  EXPECT_FALSE(document.Modified());
  EXPECT_EQ(Read(OptionsPath()), Options("  MenuShadow = False\n"));
  const std::string painter = Read(SettingsPath());
  EXPECT_EQ(painter.find("object"), painter.rfind("object")) << painter;

  TSettingsDocument again(SettingsPath());
  ASSERT_TRUE(again.Revert(error)) << error;
  EXPECT_FALSE(again.MenuShadow());
  again.Defaults();
  EXPECT_TRUE(again.MenuShadow());
  ASSERT_TRUE(again.Save(error)) << error;
  EXPECT_EQ(Read(OptionsPath()), Options(""));
}

TEST_F(StyleOptionsFiles, TheSettingsWindowsCheckboxEditsTheShadow) {
  Write(OptionsPath(), Options("  MenuShadow = False\n"));
  TSettingsWindow window(SettingsPath());
  auto* box = window.findChild<QCheckBox*>("MenuShadow");
  ASSERT_TRUE(box);
  EXPECT_FALSE(box->isChecked());
  box->setChecked(true);
  EXPECT_TRUE(window.Document().MenuShadow());
  EXPECT_TRUE(window.isWindowModified());
  window.Save();
  EXPECT_EQ(Read(OptionsPath()), Options(""));
  window.Document().SetMenuShadow(false);
  window.Revert();
  EXPECT_TRUE(box->isChecked());
}

// A program under the style sees the shadow switched off and on without a restart.
TEST_F(StyleOptionsFiles, AreFollowedWhileProgramsRun) {
  Write(SettingsPath(), kOrangePainter);
  std::optional<bool> applied;
  std::ostringstream told;
  TSettingsFollower follower(
      SettingsPath(), [&](TStyleSettings Settings) { applied = Settings.MenuShadow; }, told);
  for (const bool shadow : {false, true}) {
    SCOPED_TRACE(shadow);
    applied.reset();
    const std::string temporary = OptionsPath() + ".new";
    Write(temporary, Options(shadow ? "" : "  MenuShadow = False\n"));
    ASSERT_EQ(std::rename(temporary.c_str(), OptionsPath().c_str()), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return applied.has_value(); }, kWaitMilliseconds));
    EXPECT_EQ(*applied, shadow);
  }
  EXPECT_EQ(told.str(), "");
}

}  // namespace
