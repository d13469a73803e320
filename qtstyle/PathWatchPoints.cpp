/*
 * Walks a path name by name from the root, following symbolic links itself, and gathers the real
 * folders it enters plus the file at the end. Names still to visit lie on a stack onto which a
 * link's target is pushed, so links inside targets resolve the same way. The walk stops at the
 * first name that cannot be looked up, and the folders found until then are still returned.
 */
#include "qtstyle/PathWatchPoints.h"

#include <QFile>

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

// As the system's own bound: a path through more links than this resolves to nothing.
constexpr int kMaxLinks = 40;

std::string Joined(const std::string& Folder, const std::string& Name) {
  return Folder == "/" ? "/" + Name : Folder + '/' + Name;
}

std::string ParentOf(const std::string& Folder) {
  const size_t slash = Folder.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : Folder.substr(0, slash);
}

// Path from the root: a relative one from the working folder, none when that is gone.
std::string AbsolutePath(const std::string& Path) {
  if (Path.empty() || Path[0] == '/') return Path;
  std::error_code error;
  const std::filesystem::path working = std::filesystem::current_path(error);
  return error ? std::string() : Joined(working.string(), Path);
}

// The names of Path, the last one first, for resolving from the back of the list.
void PushNames(const std::string& Path, std::vector<std::string>& Names) {
  std::vector<std::string> names;
  for (size_t at = 0; at <= Path.size();) {
    const size_t end = std::min(Path.find('/', at), Path.size());
    if (end > at) names.push_back(Path.substr(at, end - at));
    at = end + 1;
  }
  // Reversed, so that a link to x/y pushed over a waiting z leaves z, y, x, and x is taken next.
  Names.insert(Names.end(), names.rbegin(), names.rend());
}

std::string LinkTarget(const std::string& Link) {
  std::string target(PATH_MAX, '\0');
  const ssize_t length = readlink(Link.c_str(), target.data(), target.size());
  // readlink writes no terminating null, so its count sets the length; a failure gives an empty
  // target.
  target.resize(length > 0 ? static_cast<size_t>(length) : 0);
  return target;
}

}  // namespace

TWatchPoints WatchPointsOf(const std::string& Path) {
  TWatchPoints points;
  const std::string absolute = AbsolutePath(Path);
  if (absolute.empty()) return points;
  std::vector<std::string> names;
  PushNames(absolute, names);
  const std::string root = "/";
  std::string folder = root;
  const auto watchFolder = [&] {
    const QString name = QFile::decodeName(folder.c_str());
    if (std::find(points.Folders.begin(), points.Folders.end(), name) == points.Folders.end())
      points.Folders.push_back(name);
  };
  watchFolder();
  for (int links = 0; !names.empty();) {
    const std::string name = std::move(names.back());
    names.pop_back();
    if (name == ".") continue;
    if (name == "..") {
      // folder holds no links, as each was resolved on the way, so cutting its last name gives the
      // real parent; the root stays the root.
      folder = ParentOf(folder);
      continue;
    }
    const std::string next = Joined(folder, name);
    struct stat status {};
    if (lstat(next.c_str(), &status) != 0) break;
    if (S_ISLNK(status.st_mode)) {
      if (++links > kMaxLinks) break;
      const std::string target = LinkTarget(next);
      if (!target.empty() && target[0] == '/') folder = root;
      PushNames(target, names);
      continue;
    }
    if (!S_ISDIR(status.st_mode)) {
      // Only with no names left is this the path's end; a file in the middle, as in /a/file/b,
      // leaves File unset.
      if (names.empty()) points.File = QFile::decodeName(next.c_str());
      break;
    }
    folder = next;
    watchFolder();
  }
  return points;
}

