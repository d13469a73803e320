/*
 * Turns the program's arguments into one TCommandLine and carries out every request but the
 * window. ParseCommandLine touches no settings file: it only sorts the arguments, and whatever it
 * refuses comes back as a Bad request holding its message. RunCommand then hands each request to a
 * helper that returns the exit code. The requests that write a file end in Save, and they reach it
 * only after the theme or the values have been read successfully, so a refused request changes
 * nothing. Results go to Out and complaints to Errors, the latter prefixed with the program's
 * name.
 */
#include "settings/CommandLine.h"

#include <algorithm>
#include <ostream>

#include "qtstyle/ProgramSettings.h"
#include "qtstyle/StyleSettings.h"
#include "settings/SettingsDocument.h"
#include "settings/ThemeStore.h"

namespace {

const char* const kProgram = "kelvmenu-settings";

const char* const kUsage =
    "Usage: kelvmenu-settings [FILE]\n"
    "       kelvmenu-settings --app NAME\n"
    "       kelvmenu-settings --list-themes\n"
    "       kelvmenu-settings --theme NAME [FILE]\n"
    "       kelvmenu-settings --set PROPERTY=VALUE... [FILE]\n"
    "       kelvmenu-settings --print [FILE]\n"
    "       kelvmenu-settings --help | --version\n"
    "\n"
    "Edits the settings of the kelvmenu menu style: without options in a window with a\n"
    "live preview, with them from the command line. FILE is the settings file; by default\n"
    "the one the style reads ($KELVMENU_SETTINGS, else $XDG_CONFIG_HOME/kelvmenu/settings.txt).\n"
    "\n"
    "  --app NAME             the window on the settings of program NAME of its own\n"
    "                         (apps/NAME.txt beside the settings file)\n"
    "  --list-themes          the themes to pick: name, tab, where it comes from\n"
    "  --theme NAME           FILE takes the settings of theme NAME\n"
    "  --set PROPERTY=VALUE   FILE takes VALUE, written as the file writes it\n"
    "                         (ColorScheme=csRed SelectionShape=ssRect CurvatureX=4)\n"
    "  --print                the settings in FILE as the style reads them\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be read or written, 2 a bad request.\n";

// Starts from a fresh TCommandLine, so nothing parsed before the fault is passed on with it.
TCommandLine Bad(std::string Error) {
  TCommandLine command;
  command.Request = TRequest::Bad;
  command.Error = std::move(Error);
  return command;
}

// A lone "-" is not an option and passes as a FILE; "--" does count as one.
bool IsOption(const std::string& Argument) { return Argument.size() > 1 && Argument[0] == '-'; }

// At most one FILE after what an option takes, and no option among them unless after "--".
TCommandLine WithFile(TCommandLine Command, const std::vector<std::string>& Rest, const std::string& Option,
                      bool OptionsEnded = false) {
  // The count is checked before the option test, so "--print a.txt --help" is refused for its
  // second argument rather than as an unknown option.
  if (Rest.size() > 1) return Bad(Option + " takes one FILE at most, not '" + Rest[1] + "'");
  if (!Rest.empty() && IsOption(Rest[0]) && !OptionsEnded) return Bad("unknown option '" + Rest[0] + "'");
  if (!Rest.empty()) Command.File = Rest[0];
  return Command;
}

std::string FileOrDefault(const TCommandLine& Command) {
  return Command.File.empty() ? StyleSettingsPath() : Command.File;
}

// The settings File holds, read whole; false with a message on Errors.
bool ReadWhole(TSettingsDocument& Document, std::ostream& Errors) {
  // Revert loads the document from its file. SetValues needs this before it builds on Text(), or
  // the file's present values would be missing from what it saves.
  std::string error;
  if (Document.Revert(error)) return true;
  Errors << kProgram << ": " << Document.Path() << ": " << error << "\n";
  return false;
}

int Save(TSettingsDocument& Document, std::ostream& Errors) {
  std::string error;
  if (Document.Save(error)) return kExitDone;
  Errors << kProgram << ": " << Document.Path() << ": " << error << "\n";
  return kExitFailed;
}

// One assignment read as a line of the settings file would be; empty when it reads.
std::string AssignmentError(const std::string& Assignment) {
  // The split is at the first '=', so a value may hold further ones: "A=b=c" gives property A and
  // value "b=c".
  const size_t equals = Assignment.find('=');
  if (equals == std::string::npos || equals == 0) return "expected PROPERTY=VALUE";
  // A line break would put further lines into the description built below, so that one assignment
  // could set several properties or end the object early.
  if (Assignment.find_first_of("\r\n") != std::string::npos) return "a value is one line";
  const std::string line = "  " + Assignment.substr(0, equals) + " = " + Assignment.substr(equals + 1) + "\n";
  TStyleSettings settings;
  std::string error;
  // The assignment stands alone in a small object, as its second line, which makes any complaint
  // about that line a complaint about this assignment.
  if (TryParseStyleSettings(std::string("object ") + kSettingsPainterName + ": TKelvMenu\n" + line + "end\n",
                            settings, error))
    return "";
  // The line number belongs to the text made up here and would mean nothing to the user, so that
  // prefix is cut off. Searching backwards from position 0 matches only at the start of the
  // message.
  const std::string lineTwo = "Line 2: ";
  return error.rfind(lineTwo, 0) == 0 ? error.substr(lineTwo.size()) : error;
}

int ListThemes(const TThemeStore& Themes, std::ostream& Out) {
  for (const TTheme& theme : Themes.Themes())
    Out << theme.Name << '\t' << (theme.Path.empty() ? "scheme" : theme.Own ? "own" : "package") << '\n';
  return kExitDone;
}

int UseTheme(const TCommandLine& Command, const TThemeStore& Themes, std::ostream& Errors) {
  TTheme theme;
  if (!Themes.Find(Command.Theme, theme)) {
    Errors << kProgram << ": no theme named '" << Command.Theme << "' (see --list-themes)\n";
    return kExitBadRequest;
  }
  // The theme is loaded before the document is made, so a theme that cannot be read leaves FILE
  // alone. ReadWhole is not called, because the theme's painter takes the place of the document's.
  TStyleSettings settings;
  std::string error;
  if (!TThemeStore::Load(theme, settings, error)) {
    Errors << kProgram << ": " << theme.Path << ": " << error << "\n";
    return kExitFailed;
  }
  TSettingsDocument document(FileOrDefault(Command));
  document.Use(std::move(settings.Painter));
  return Save(document, Errors);
}

int SetValues(const TCommandLine& Command, std::ostream& Errors) {
  // Each assignment is tried alone first, so the message can name the one at fault, and a bad one
  // returns before the document is opened.
  for (const std::string& assignment : Command.Assignments)
    if (const std::string error = AssignmentError(assignment); !error.empty()) {
      Errors << kProgram << ": --set " << assignment << ": " << error << "\n";
      return kExitBadRequest;
    }
  TSettingsDocument document(FileOrDefault(Command));
  if (!ReadWhole(document, Errors)) return kExitFailed;
  // The assignments after what the file holds, so that each applies over it, in the order given.
  std::string text = document.Text();
  // Cuts the object's closing line so that lines can be added inside it; the parse below puts
  // "end" back. This counts on the last "end" in the text being the closing one, and on there
  // being one: without it erase would throw.
  text.erase(text.rfind("end"));
  for (const std::string& assignment : Command.Assignments) {
    // AssignmentError has already made sure that there is an '=' with a property before it.
    // "CurvatureX=4" becomes the line "  CurvatureX = 4".
    const size_t equals = assignment.find('=');
    text += "  " + assignment.substr(0, equals) + " = " + assignment.substr(equals + 1) + "\n";
  }
  TStyleSettings settings;
  std::string error;
  if (!TryParseStyleSettings(text + "end\n", settings, error)) {
    Errors << kProgram << ": --set: " << error << "\n";
    return kExitBadRequest;
  }
  document.Use(std::move(settings.Painter));
  return Save(document, Errors);
}

// As the style reads the file: one that cannot be read gives the defaults, told on Errors.
int Print(const TCommandLine& Command, std::ostream& Out, std::ostream& Errors) {
  const std::string path = FileOrDefault(Command);
  TStyleSettings settings;
  std::string error;
  if (!TryReadStyleSettings(path, settings, error)) {
    Errors << kProgram << ": " << path << ": " << error << "; the style uses the default settings\n";
    // A refused read leaves settings as it was, without a painter to print, so the defaults must
    // be in place before Painter is used below.
    settings = DefaultStyleSettings();
  }
  if (settings.Painter->Name().empty()) settings.Painter->SetName(kSettingsPainterName);
  Out << SettingsText(*settings.Painter);
  return kExitDone;
}

}  // namespace

// Only the first argument selects the request. An option after a FILE is therefore refused:
// "my.txt --print" counts as two FILEs.
TCommandLine ParseCommandLine(const std::vector<std::string>& Arguments) {
  TCommandLine command;
  if (Arguments.empty()) return command;
  const std::string& first = Arguments[0];
  const std::vector<std::string> rest(Arguments.begin() + 1, Arguments.end());
  if (first == "--help" || first == "-h" || first == "--version" || first == "--list-themes") {
    if (!rest.empty()) return Bad(first + " takes nothing after it");
    command.Request = first == "--version"       ? TRequest::Version
                      : first == "--list-themes" ? TRequest::ListThemes
                                                 : TRequest::Help;
    return command;
  }
  if (first == "--theme") {
    if (rest.empty() || IsOption(rest[0])) return Bad("--theme needs a theme's NAME");
    command.Request = TRequest::Theme;
    command.Theme = rest[0];
    return WithFile(command, std::vector<std::string>(rest.begin() + 1, rest.end()), first);
  }
  if (first == "--set") {
    command.Request = TRequest::Set;
    // The assignments end at the first argument without '='. "--set CurvatureX=4 CurvatureY=2
    // my.txt" gives two assignments and the FILE my.txt; a FILE whose name holds '=' would be
    // taken for an assignment.
    auto file = std::find_if(rest.begin(), rest.end(), [](const std::string& A) { return A.find('=') == std::string::npos; });
    command.Assignments.assign(rest.begin(), file);
    if (command.Assignments.empty()) return Bad("--set needs PROPERTY=VALUE");
    return WithFile(command, std::vector<std::string>(file, rest.end()), first);
  }
  if (first == "--app") {
    if (rest.empty() || IsOption(rest[0])) return Bad("--app needs a program's NAME");
    if (!IsProgramSettingsName(rest[0]))
      return Bad("'" + rest[0] + "' cannot be a program's name: it is empty, starts with a dot or holds a slash");
    if (rest.size() > 1) return Bad("--app takes one NAME, not '" + rest[1] + "'");
    command.Program = rest[0];
    // Request keeps its initial value, Window; Program tells the window whose settings to edit.
    return command;
  }
  if (first == "--print") {
    command.Request = TRequest::Print;
    return WithFile(command, rest, first);
  }
  // After "--" a name may begin with a dash: "-- -my.txt" opens the file -my.txt.
  if (first == "--") return WithFile(command, rest, "the window", true);
  return WithFile(command, Arguments, "the window");
}

int RunCommand(const TCommandLine& Command, const TThemeStore& Themes, std::ostream& Out, std::ostream& Errors) {
  switch (Command.Request) {
    case TRequest::Help: Out << kUsage; return kExitDone;
    case TRequest::Version: Out << kProgram << ' ' << KELVMENU_VERSION << '\n'; return kExitDone;
    case TRequest::ListThemes: return ListThemes(Themes, Out);
    case TRequest::Theme: return UseTheme(Command, Themes, Errors);
    case TRequest::Set: return SetValues(Command, Errors);
    case TRequest::Print: return Print(Command, Out, Errors);
    case TRequest::Bad: Errors << kProgram << ": " << Command.Error << "\nTry 'kelvmenu-settings --help'.\n"; return kExitBadRequest;
    case TRequest::Window: break;
  }
  // Window ends up here, so the caller must handle that request itself before calling RunCommand.
  return kExitBadRequest;
}
