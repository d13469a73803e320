// The settings program edits a program's own settings: it lists the programs
// that have them, adds one starting from the settings shown, edits it with the
// same controls, leaves the settings of every program alone, and removes it.

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "component/KelvMenu3.h"
#include "qtstyle/ProgramSettings.h"
#include "settings/CommandLine.h"
#include "settings/ProgramChoice.h"
#include "settings/RunningQtPrograms.h"
#include "settings/SettingsWindow.h"

namespace {

// A settings window is run on a temporary folder, and the tests look at the files, the list of
// programs and the document being edited after each step. Adding or removing a program through
// Programs also switches which file the window's Document edits, so the order of the steps
// matters. The other tests cover two sources of program names: the command line, which must refuse
// unfit ones, and the programs now running.
std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Written just as a save would write it, so files can be compared byte for byte.
const std::string kOlive = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOlive\nend\n";

std::vector<std::string> Listed(const TSettingsWindow& Window) {
  // The box is found by its object name and used without a null check, so renaming it in the
  // window would crash the tests here.
  const auto* box = Window.findChild<QComboBox*>("Program");
  std::vector<std::string> listed;
  for (int row = 0; row < box->count(); ++row) listed.push_back(box->itemText(row).toStdString());
  return listed;
}

TEST(SettingsForOneProgram, AddedEditedAndRemovedBesideTheSettingsOfEveryProgram) {
  QTemporaryDir dir;
  const std::string main = dir.filePath("settings.txt").toStdString();
  const std::string kate = ProgramSettingsPath(main, "kate");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // window reads it.
  std::ofstream(main) << kOlive;
  TSettingsWindow window(main);
  EXPECT_EQ(Listed(window), (std::vector<std::string>{"Every program"}));

  // Add does three things at once: it writes the new file, makes it the one being edited and lists
  // the program.
  ASSERT_TRUE(window.Programs().Add("kate"));
  EXPECT_EQ(window.Document().Path(), kate);
  EXPECT_EQ(Contents(kate), kOlive) << "a program starts from the settings shown";
  EXPECT_EQ(Listed(window), (std::vector<std::string>{"Every program", "kate"}));
  EXPECT_FALSE(window.findChild<QCheckBox*>("MenuShadow")->isEnabled()) << "the shadow is every program's";

  window.Document().Painter().SetColorScheme(csBlue);
  window.Save();
  EXPECT_NE(Contents(kate).find("csBlue"), std::string::npos);
  EXPECT_EQ(Contents(main), kOlive);
  EXPECT_FALSE(QFile::exists(dir.filePath("apps/style.txt")));

  // With its "../" this name could climb to settings.txt, the file of every program. The refusal
  // must also leave the current document in place.
  EXPECT_FALSE(window.Programs().Add("../settings"));
  EXPECT_EQ(window.Document().Path(), kate) << "a name that leads outside the folder is refused";

  // Remove takes no name: it acts on the program being edited, then the window returns to the
  // settings of every program.
  window.Programs().Remove();
  EXPECT_FALSE(QFile::exists(QString::fromStdString(kate)));
  EXPECT_EQ(window.Document().Path(), main);
  EXPECT_EQ(window.Document().Painter().ColorScheme(), csOlive);
  EXPECT_EQ(Listed(window), (std::vector<std::string>{"Every program"}));
}

TEST(SettingsForOneProgram, TheCommandLineNamesTheProgram) {
  const struct {
    std::vector<std::string> Arguments;
    TRequest Request;
    std::string Program;
  } cases[] = {
      {{"--app", "kate"}, TRequest::Window, "kate"},
      {{"--app", "Qt Designer"}, TRequest::Window, "Qt Designer"},
      {{"--app"}, TRequest::Bad, ""},
      {{"--app", "../settings"}, TRequest::Bad, ""},
      {{"--app", ".hidden"}, TRequest::Bad, ""},
      {{"--app", "kate", "extra"}, TRequest::Bad, ""},
  };
  for (const auto& c : cases) {
    // The case with "--app" alone has no second argument, so the size is checked before it is used
    // as the label.
    SCOPED_TRACE(c.Arguments.size() > 1 ? c.Arguments[1] : "none");
    const TCommandLine command = ParseCommandLine(c.Arguments);
    EXPECT_EQ(command.Request, c.Request) << command.Error;
    // A refused request must leave the name empty, even when one was given, as with "../settings".
    EXPECT_EQ(command.Program, c.Program);
  }
}

// This suite is a running Qt program of the user's, named as Qt names it.
TEST(SettingsForOneProgram, RunningQtProgramsAreOfferedByTheNameTheStyleUses) {
  // The test process is itself a Qt program, so at least one name is sure to be expected.
  const std::vector<std::string> running = RunningQtPrograms();
  EXPECT_NE(std::find(running.begin(), running.end(), QCoreApplication::applicationName().toStdString()),
            running.end());
  EXPECT_TRUE(std::is_sorted(running.begin(), running.end()));
}

}  // namespace
