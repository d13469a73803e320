// Settings of one program: apps/NAME.txt beside the settings file, used
// instead of it by the program of that name, followed while it runs, and
// never a name that leads outside that folder.

#include <QDir>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qtstyle/ProgramSettings.h"

namespace {

// Checks which settings file a program reads and that a running program follows changes to it. The
// first two tests look only at paths and folder contents. The last starts real processes through
// TClient, rewrites files with Save and polls until each process reports the colour of the file
// now in force. The colour stands for the file being read, so at each step the main file and a
// program's own file name different schemes.
constexpr int kWaitMilliseconds = 10000;
const char kClient[] = KELVMENU_BINARY_DIR "/tests/style_client";

TEST(ProgramSettings, ANameThatCouldLeadOutsideTheFolderIsNeverUsed) {
  const std::string settings = "/home/u/.config/kelvmenu/settings.txt";
  const struct {
    // The name with a NUL needs its explicit length of 9 (4 + 1 + 4), or the string would end at
    // "kate" and pass as a plain name. The two long names sit on either side of a limit: 251
    // characters plus ".txt" make 255 and are accepted, 252 make 256 and are refused.
    std::string Name;
    std::string Path;  // empty: refused
  } cases[] = {
      {"kate", "/home/u/.config/kelvmenu/apps/kate.txt"},
      {"Qt Designer", "/home/u/.config/kelvmenu/apps/Qt Designer.txt"},
      {"org.kde.dolphin", "/home/u/.config/kelvmenu/apps/org.kde.dolphin.txt"},
      {"", ""},
      {".", ""},
      {"..", ""},
      {".hidden", ""},
      {"../settings", ""},
      {"a/b", ""},
      {"/etc/passwd", ""},
      {std::string("kate\0../x", 9), ""},
      {std::string(251, 'n'), "/home/u/.config/kelvmenu/apps/" + std::string(251, 'n') + ".txt"},
      {std::string(252, 'n'), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ProgramSettingsPath(settings, c.Name), c.Path);
  }
  EXPECT_EQ(ProgramSettingsPath("", "kate"), "");
}

TEST(ProgramSettings, ListedAreTheFilesThatAProgramWouldRead) {
  QTemporaryDir dir;
  const std::string settings = dir.filePath("settings.txt").toStdString();
  EXPECT_TRUE(ProgramsWithOwnSettings(settings).empty()) << "no folder";
  ASSERT_TRUE(QDir(dir.path()).mkpath("apps/folder.txt"));
  for (const char* file : {"kate.txt", "Qt Designer.txt", ".hidden.txt", "notes.md", "dolphin.txt"}) {
    QSaveFile save(dir.filePath(QStringLiteral("apps/") + file));
    ASSERT_TRUE(save.open(QIODevice::WriteOnly) && save.commit());
  }
  // The order is by byte value, so the capital Q comes before d, whatever order the files were
  // created in. The directory folder.txt is left out although its name fits.
  EXPECT_EQ(ProgramsWithOwnSettings(settings), (std::vector<std::string>{"Qt Designer", "dolphin", "kate"}));
}

// A program under the style, asked for the colour of its menu's image column.
class TClient {
 public:
  TClient(const QString& SettingsPath, const QStringList& Arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KELVMENU_SETTINGS", SettingsPath);
    process_.setProcessEnvironment(environment);
    process_.start(QString::fromLatin1(kClient), Arguments);
  }
  ~TClient() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(kWaitMilliseconds)) process_.kill();
  }

  // A timeout or an exited client yields a text that matches no colour, so Shows fails and the
  // message carries the client's error output.
  QString ImageColumn() {
    process_.write("?\n");
    if (!process_.waitForReadyRead(kWaitMilliseconds)) return "no answer: " + process_.readAllStandardError();
    return QString::fromLatin1(process_.readLine()).trimmed();
  }

  // The client notices a changed file in its own time, so the question is repeated until the
  // answer matches or the wait runs out.
  bool Shows(const QString& Color) {
    return QTest::qWaitFor([&] { return ImageColumn() == Color; }, kWaitMilliseconds);
  }

 private:
  QProcess process_;
};

const QString kOrange = "#f2a400", kBlue = "#8aafe5", kOlive = "#b4c28f", kSilver = "#b9b9d2";

// QSaveFile puts the complete file in place on commit, so a client never reads a half-written one.
void Save(const QString& Path, const char* Scheme) {
  QSaveFile file(Path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("object KelvMenu1: TKelvMenu\n  ColorScheme = ") + Scheme + "\nend\n");
  ASSERT_TRUE(file.commit());
}

// One program named by itself, one after its executable, under one main file.
TEST(ProgramSettings, EachProgramShowsAndFollowsItsOwnAndFallsBackToTheMainSettings) {
  QTemporaryDir dir;
  const QString settings = dir.filePath("settings.txt");
  const QString editor = dir.filePath("apps/editor.txt"), client = dir.filePath("apps/style_client.txt");
  Save(settings, "csOrange");
  ASSERT_TRUE(QDir(dir.path()).mkpath("apps"));
  Save(editor, "csBlue");
  TClient named(settings, {"editor"}), unnamed(settings, {});
  EXPECT_TRUE(named.Shows(kBlue)) << named.ImageColumn().toStdString();
  EXPECT_TRUE(unnamed.Shows(kOrange)) << unnamed.ImageColumn().toStdString();

  // The steps build on each other, so their order matters: csSilver in the main file leaves the
  // named client at olive and reaches it only once apps/editor.txt is removed.
  const struct {
    const char* What;
    std::function<void()> Change;
    QString Named, Unnamed;
  } steps[] = {
      {"the program's own file changes", [&] { Save(editor, "csOlive"); }, kOlive, kOrange},
      {"the main file changes", [&] { Save(settings, "csSilver"); }, kOlive, kSilver},
      {"the other program's file appears", [&] { Save(client, "csBlue"); }, kOlive, kBlue},
      {"the program's own file is removed", [&] { ASSERT_TRUE(QFile::remove(editor)); }, kSilver, kBlue},
      {"the main file changes again", [&] { Save(settings, "csOrange"); }, kOrange, kBlue},
      {"the folder goes", [&] { ASSERT_TRUE(QDir(dir.filePath("apps")).removeRecursively()); }, kOrange, kOrange},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    step.Change();
    EXPECT_TRUE(named.Shows(step.Named)) << named.ImageColumn().toStdString();
    EXPECT_TRUE(unnamed.Shows(step.Unnamed)) << unnamed.ImageColumn().toStdString();
  }
}

}  // namespace
