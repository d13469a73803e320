#pragma once
// What to watch to see every change of what a path resolves to: every folder
// on the way as the links on it lead, up to the nearest one that exists (a
// change there, a link in it pointed elsewhere or a folder made, removed or
// renamed, is a change of the path), and the file it leads to. Resolved by
// the path's names, one at a time, as the system resolves them.

#include <QString>

#include <string>
#include <vector>

struct TWatchPoints {
  std::vector<QString> Folders;  // in the order the path passes them
  QString File;                  // empty when the path leads to no file
};

// The watch points of Path; a relative Path is taken from the working folder.
// None for an empty Path or when the working folder is gone.
TWatchPoints WatchPointsOf(const std::string& Path);
