// Themes: the schemes, the package's and one's own listed and read; one's own
// saved, renamed, deleted, exported and imported; names that would be paths and
// files that hold more than a painter refused.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/ThemeStore.h"

namespace {

// The stream is a temporary, closed at the end of the statement, so the text is on file before the
// next call reads it. It creates no folders, and a failed open goes unreported.
void WriteFile(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }

// A file that cannot be opened reads as an empty string, so a comparison with the expected text
// fails instead of throwing.
std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string kRed = "object KelvMenu1: TKelvMenu\n  ColorScheme = csRed\nend\n";
const std::string kGreen = "object KelvMenu1: TKelvMenu\n  ColorScheme = csGreen\nend\n";

// Members are initialised before the constructor's body runs, so the store is built on paths whose
// folders do not exist yet. The body then makes only the package folder; the first Save has to
// succeed with no own folder there.
struct TFolders {
  TFolders() {
    QDir().mkpath(QString::fromStdString(package));
    WriteFile(package + "/Dusk.txt", kRed);
    WriteFile(package + "/Mine.txt", kRed);
  }
  // Must stay the first member: the paths below are derived from it, and being destroyed last it
  // keeps the folder until the store is gone.
  QTemporaryDir dir;
  std::string own = dir.filePath("own").toStdString(), package = dir.filePath("package").toStdString();
  TThemeStore store{own, {package}};
};

// The checks are EXPECT because ASSERT cannot be used in a function that returns a value. Without
// a painter it gives csCustom, which no caller expects, so the caller's comparison fails too.
TKelvMenuColorScheme SchemeOf(const TThemeStore& Store, const std::string& Name) {
  TTheme theme;
  TStyleSettings settings;
  std::string error;
  EXPECT_TRUE(Store.Find(Name, theme)) << Name;
  EXPECT_TRUE(TThemeStore::Load(theme, settings, error)) << error;
  return settings.Painter ? settings.Painter->ColorScheme() : csCustom;
}

TEST(ThemeStore, ListsSchemesThenThemesOwnOverPackaged) {
  TFolders folders;
  std::string error;
  ASSERT_TRUE(folders.store.Save("Mine", kGreen, error)) << error;
  const std::vector<TTheme> themes = folders.store.Themes();
  // Ten schemes (0 to 9), then Dusk and a single Mine, though both folders hold one: 10 + 2 = 12.
  // The check is fatal because the indexing below reaches 11.
  ASSERT_EQ(themes.size(), 12u);
  EXPECT_EQ(themes[0].Name, "System");
  EXPECT_EQ(themes[9].Name, "Red");
  EXPECT_EQ(themes[10].Name, "Dusk");
  EXPECT_FALSE(themes[10].Own);
  EXPECT_EQ(themes[11].Name, "Mine");
  EXPECT_TRUE(themes[11].Own);
  EXPECT_EQ(SchemeOf(folders.store, "Olive"), csOlive);
  EXPECT_EQ(SchemeOf(folders.store, "Dusk"), csRed);
  EXPECT_EQ(SchemeOf(folders.store, "Mine"), csGreen) << "one's own hides the package's";
}

TEST(ThemeStore, OwnThemesAreSavedRenamedDeletedExportedAndImported) {
  TFolders folders;
  TThemeStore& store = folders.store;
  std::string error;
  ASSERT_TRUE(store.Save("Evening", kGreen, error)) << error;
  EXPECT_EQ(Contents(folders.own + "/Evening.txt"), kGreen);
  ASSERT_TRUE(store.Rename("Evening", "Night", error)) << error;
  EXPECT_EQ(SchemeOf(store, "Night"), csGreen);
  EXPECT_FALSE(store.Rename("Dusk", "Dawn", error)) << "a packaged theme is not one's own";
  // The copy lies outside both theme folders, so once Night is removed only Import can bring the
  // theme back, named after the file without its extension.
  const std::string shared = folders.dir.filePath("Shared Night.txt").toStdString();
  TTheme night;
  ASSERT_TRUE(store.Find("Night", night));
  ASSERT_TRUE(TThemeStore::Export(night, shared, error)) << error;
  ASSERT_TRUE(store.Remove("Night", error)) << error;
  TTheme gone;
  EXPECT_FALSE(store.Find("Night", gone));
  std::string name;
  ASSERT_TRUE(store.Import(shared, name, error)) << error;
  EXPECT_EQ(name, "Shared Night");
  EXPECT_EQ(SchemeOf(store, "Shared Night"), csGreen);
}

TEST(ThemeStore, NamesThatWouldBePathsAreRefused) {
  TFolders folders;
  for (const std::string& name : std::vector<std::string>{"", "../settings", "a/b", ".hidden", "two\nlines",
                                                            std::string(kMaxNameLength + 1, 'x')}) {
    SCOPED_TRACE(name);
    std::string error;
    EXPECT_FALSE(folders.store.Save(name, kGreen, error));
    EXPECT_FALSE(error.empty());
  }
  // From the own folder, "../settings" with the .txt extension would land here, one level up.
  EXPECT_FALSE(QDir(QString::fromStdString(folders.dir.path().toStdString())).exists(QStringLiteral("settings.txt")));
}

TEST(ThemeStore, ImportReadsAsTheSettingsFileIsRead) {
  TFolders folders;
  struct TCase {
    const char* What;
    std::string Text;
  };
  const TCase cases[] = {
      {"an object inside", "object KelvMenu1: TKelvMenu\n  object Button1: TButton\n  end\nend\n"},
      {"another class", "object Form1: TForm1\nend\n"},
      {"not a description", "#!/bin/sh\nrm -rf ~\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const std::string path = folders.dir.filePath("bad.txt").toStdString();
    WriteFile(path, c.Text);
    std::string name, error;
    EXPECT_FALSE(folders.store.Import(path, name, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(QDir(QString::fromStdString(folders.own)).exists(QStringLiteral("bad.txt")));
  }
  std::string name, error;
  // This device never ends, so an import that read to the end of its input would not return.
  EXPECT_FALSE(folders.store.Import("/dev/zero", name, error));
  EXPECT_FALSE(folders.store.Import(folders.dir.filePath("missing.txt").toStdString(), name, error));
}

}  // namespace
