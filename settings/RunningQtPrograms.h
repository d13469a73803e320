#pragma once
// The names of the user's running Qt programs, as the style names them when
// they do not name themselves: the file names they were started by.

#include <string>
#include <vector>

// The programs of this user whose processes have a Qt library loaded, sorted, each once.
std::vector<std::string> RunningQtPrograms();
