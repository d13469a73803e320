#pragma once
// kelvmenu-settings's command line. Without options it opens the window on
// the settings file (the one the style reads, or FILE); the options do their
// work without a window and need no display:
//   --app NAME                   the window on the settings of program NAME of its own
//   --help, --version            print, exit 0
//   --list-themes                the themes to pick, one a line: name, tab, where it comes from
//   --theme NAME [FILE]          the file takes theme NAME's settings
//   --set PROPERTY=VALUE... [FILE]
//                                the file takes these values, written as in the file
//                                (ColorScheme=csRed, SelectionShape=ssRect, TextColor='$00FF0000')
//   --print [FILE]               the settings as the style reads them
// The file is written as Save writes it. A bad request (an unknown option,
// property, value or theme) is told on standard error with exit code 2 and
// touches nothing; a file that cannot be read or written gives exit code 1.

#include <iosfwd>
#include <string>
#include <vector>

class TThemeStore;

enum class TRequest { Window, Help, Version, ListThemes, Theme, Set, Print, Bad };

struct TCommandLine {
  TRequest Request = TRequest::Window;
  std::string File;  // empty: the file the style reads
  std::string Theme;
  std::string Program;  // the window edits this program's own settings
  std::vector<std::string> Assignments;
  std::string Error;  // what is wrong with a bad request
};

inline constexpr int kExitDone = 0, kExitFailed = 1, kExitBadRequest = 2;

// Arguments without the program's name.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments);
// Does what Command asks, but the window; returns the exit code.
int RunCommand(const TCommandLine& Command, const TThemeStore& Themes, std::ostream& Out, std::ostream& Errors);
