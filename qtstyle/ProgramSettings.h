#pragma once
// Settings of one program: the file apps/NAME.txt in the folder of the
// settings file ($XDG_CONFIG_HOME/kelvmenu/apps/NAME.txt by default), of the
// same form and limits as the settings file, used instead of it for the
// program named NAME while it exists. The style's own settings (the shadow)
// stay those beside the settings file, for every program.
//
// NAME is the program's application name, else its executable's file name (the
// one it was started by, as Qt names a program that does not name itself). A
// name that could lead outside the folder (empty, with a '/' or a NUL, "." or
// "..", or any name with a leading dot) or is too long for a file name is never
// used: such a program has no settings of its own.

#include <string>
#include <vector>

// The folder of the per-program files for the settings file SettingsPath; empty when that is.
std::string ProgramSettingsFolder(const std::string& SettingsPath);

// NAME can name a file of that folder and nothing else.
bool IsProgramSettingsName(const std::string& Name);

// The settings file of program Name; empty when Name is refused or SettingsPath is empty.
std::string ProgramSettingsPath(const std::string& SettingsPath, const std::string& Name);

// The programs that have settings of their own, in name order.
std::vector<std::string> ProgramsWithOwnSettings(const std::string& SettingsPath);

// The name of the program this runs in: its application name, else its executable's file name.
std::string RunningProgramName();
