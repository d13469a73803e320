// kelvmenu-settings's command line: each request parsed, done as asked, and a
// bad request told with exit code 2, the file left as it was.

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "settings/CommandLine.h"
#include "settings/ThemeStore.h"

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// command reads it.
void WriteFile(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }

// A file that cannot be opened gives an empty string, which differs from the texts expected below.
std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Its one property makes it visible whether a command kept, changed or dropped what the file held.
const std::string kOlive = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOlive\nend\n";

struct TRun {
  int Exit;
  std::string Out, Errors;
};

// Parses and runs within the test process, with string streams in place of std::cout and
// std::cerr, so that the exit code and both outputs can be compared.
TRun Execute(const std::vector<std::string>& Arguments, const TThemeStore& Themes) {
  std::ostringstream out, errors;
  const int exit = RunCommand(ParseCommandLine(Arguments), Themes, out, errors);
  return {exit, out.str(), errors.str()};
}

TEST(CommandLine, RequestsAreParsed) {
  struct TCase {
    std::vector<std::string> Arguments;
    TRequest Request;
    std::string File;
  };
  // "--" ends the options, so the "--help" after it is a file name. The Bad rows expect File to be
  // empty even where the arguments named files, as in {"a.txt", "b.txt"}.
  const TCase cases[] = {
      {{}, TRequest::Window, ""},
      {{"my.txt"}, TRequest::Window, "my.txt"},
      {{"--", "--help"}, TRequest::Window, "--help"},
      {{"--help"}, TRequest::Help, ""},
      {{"--version"}, TRequest::Version, ""},
      {{"--list-themes"}, TRequest::ListThemes, ""},
      {{"--theme", "Red"}, TRequest::Theme, ""},
      {{"--theme", "Red", "f.txt"}, TRequest::Theme, "f.txt"},
      {{"--set", "CurvatureX=4", "ColorScheme=csRed", "f.txt"}, TRequest::Set, "f.txt"},
      {{"--print"}, TRequest::Print, ""},
      {{"--print", "f.txt"}, TRequest::Print, "f.txt"},
      {{"--bogus"}, TRequest::Bad, ""},
      {{"--help", "x"}, TRequest::Bad, ""},
      {{"--theme"}, TRequest::Bad, ""},
      {{"--set"}, TRequest::Bad, ""},
      {{"--set", "CurvatureX=4", "a.txt", "b.txt"}, TRequest::Bad, ""},
      {{"--print", "--bogus"}, TRequest::Bad, ""},
      {{"a.txt", "b.txt"}, TRequest::Bad, ""},
  };
  for (const TCase& c : cases) {
    // Names the failing row by its arguments; the first row has none and shows as empty.
    std::string shown;
    for (const std::string& argument : c.Arguments) shown += argument + " ";
    SCOPED_TRACE(shown);
    const TCommandLine command = ParseCommandLine(c.Arguments);
    EXPECT_EQ(command.Request, c.Request) << command.Error;
    EXPECT_EQ(command.File, c.File);
  }
}

TEST(CommandLine, SetWritesTheFileOrRefusesAndTouchesNothing) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("settings.txt").toStdString();
  // The store has no packaged folders and an own folder inside the temporary one, so themes
  // installed on the machine cannot change the result.
  const TThemeStore themes(dir.filePath("own").toStdString(), {});
  struct TCase {
    std::vector<std::string> Assignments;
    int Exit;
    std::string Saved;  // empty: as it was
    std::string Told;
  };
  // The first row keeps csOlive and expects the properties in the writer's order, with ColorScheme
  // last although the file had it first. In the third row a valid assignment comes before a bad
  // one, and neither may reach the file. The last row's value would close the object and begin a
  // second one if its line breaks were let through.
  const TCase cases[] = {
      {{"SelectionShape=ssRect", "CurvatureX=4"}, 0,
       "object KelvMenu1: TKelvMenu\n  SelectionShape = ssRect\n  CurvatureX = 4\n  ColorScheme = csOlive\nend\n", ""},
      {{"ColorScheme=csRed"}, 0, "object KelvMenu1: TKelvMenu\n  ColorScheme = csRed\nend\n", ""},
      {{"CurvatureX=4", "Colour=clRed"}, 2, "", "--set Colour=clRed: unknown property 'Colour'"},
      {{"ColorScheme=csNoSuch"}, 2, "", "unknown value 'csNoSuch'"},
      {{"ColorScheme="}, 2, "", "--set ColorScheme="},
      {{"ColorScheme=csRed\nend\nobject X: TButton"}, 2, "", "a value is one line"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Assignments.back());
    // Each row starts from the same file, so no row depends on what an earlier one wrote.
    WriteFile(file, kOlive);
    std::vector<std::string> arguments{"--set"};
    arguments.insert(arguments.end(), c.Assignments.begin(), c.Assignments.end());
    arguments.push_back(file);
    const TRun run = Execute(arguments, themes);
    EXPECT_EQ(run.Exit, c.Exit) << run.Errors;
    EXPECT_EQ(Contents(file), c.Saved.empty() ? kOlive : c.Saved);
    // An empty Told is found in any text, so the rows that succeed say nothing about the error
    // output; the message there only helps when a check fails.
    EXPECT_NE(run.Errors.find(c.Told), std::string::npos) << run.Errors;
  }
}

TEST(CommandLine, ThemesArePickedByNameAndThePrintIsWhatTheStyleReads) {
  QTemporaryDir dir;
  const std::string file = dir.filePath("settings.txt").toStdString();
  const TThemeStore themes(dir.filePath("own").toStdString(), {});
  std::string error;
  // The own folder does not exist yet; Save makes it. The rest of the test needs this theme, hence
  // ASSERT.
  ASSERT_TRUE(themes.Save("Evening", "object KelvMenu1: TKelvMenu\n  CurvatureX = 9\nend\n", error)) << error;
  const TRun listed = Execute({"--list-themes"}, themes);
  EXPECT_EQ(listed.Exit, 0);
  // rfind with position 0 matches only at the start, so the schemes must open the list, in the
  // order of SchemeNames().
  EXPECT_EQ(listed.Out.rfind("System\tscheme\nBlue\tscheme\n", 0), 0u) << listed.Out;
  EXPECT_NE(listed.Out.find("Evening\town\n"), std::string::npos) << listed.Out;

  // No settings file exists yet, so picking a theme has to create it. The print then shows just
  // the property the scheme sets.
  EXPECT_EQ(Execute({"--theme", "Purple", file}, themes).Exit, 0);
  EXPECT_EQ(Execute({"--print", file}, themes).Out, "object KelvMenu1: TKelvMenu\n  ColorScheme = csPurple\nend\n");
  EXPECT_EQ(Execute({"--theme", "Evening", file}, themes).Exit, 0);
  // A theme replaces the settings whole: csPurple from the step before is gone, not merged with
  // CurvatureX.
  EXPECT_EQ(Contents(file), "object KelvMenu1: TKelvMenu\n  CurvatureX = 9\nend\n");
  const TRun unknown = Execute({"--theme", "Nope", file}, themes);
  EXPECT_EQ(unknown.Exit, 2);
  // The refused name leaves the settings of "Evening" in place.
  EXPECT_EQ(Contents(file), "object KelvMenu1: TKelvMenu\n  CurvatureX = 9\nend\n");

  WriteFile(file, "object KelvMenu1: TKelvMenu\n  ColorScheme = csNoSuch\nend\n");
  const TRun unread = Execute({"--print", file}, themes);
  EXPECT_EQ(unread.Exit, 0);
  EXPECT_EQ(unread.Out, "object KelvMenu1: TKelvMenu\nend\n") << "the style falls back to the defaults";
  EXPECT_NE(unread.Errors.find("Line 2"), std::string::npos);
  EXPECT_EQ(Execute({"--bogus"}, themes).Exit, 2);
}

}  // namespace
