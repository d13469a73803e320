#include "settings/SettingsRepair.h"

#include <algorithm>
#include <charconv>
#include <regex>
#include <string_view>

namespace {

// Where each line of Text starts, a carriage return, a line feed or the pair
// ending a line, as the form reader numbers them (line 1 at index 0).
std::vector<size_t> LineStarts(const std::string& Text) {
  std::vector<size_t> starts{0};
  for (size_t at = 0; at < Text.size(); ++at) {
    if (Text[at] == '\r' && at + 1 < Text.size() && Text[at + 1] == '\n') ++at;
    if (Text[at] == '\r' || Text[at] == '\n') starts.push_back(at + 1);
  }
  return starts;
}

// A line that opens or closes an object: left out, it would put another
// object's lines into the painter's.
bool IsStructure(std::string_view Line) {
  static const std::regex kStructure(R"(^\s*(object|end)\b.*)", std::regex::icase);
  return std::regex_match(Line.begin(), Line.end(), kStructure);
}

// Blanks property line Number (from 1), keeping the numbers of the lines after
// it; false when there is no such line, nothing on it, or it is structure.
bool BlankPropertyLine(std::string& Text, int Number) {
  const std::vector<size_t> starts = LineStarts(Text);
  if (Number < 1 || static_cast<size_t>(Number) > starts.size()) return false;
  const size_t begin = starts[static_cast<size_t>(Number) - 1];
  const size_t end = std::min(Text.find_first_of("\r\n", begin), Text.size());
  const std::string_view line(Text.data() + begin, end - begin);
  if (line.find_first_not_of(" \t") == std::string_view::npos || IsStructure(line)) return false;
  Text.erase(begin, end - begin);
  return true;
}

// The line a reader's message names ("Line 3: ..."), 0 when it names none.
int NamedLine(const std::string& Message) {
  constexpr std::string_view kPrefix = "Line ";
  if (Message.rfind(kPrefix, 0) != 0) return 0;
  int line = 0;
  const char* first = Message.data() + kPrefix.size();
  return std::from_chars(first, Message.data() + Message.size(), line).ec == std::errc() ? line : 0;
}

// A property line with nothing after its '=': the reader would take the next
// line's first word for its value and name that instead.
std::vector<std::string> LeaveOutEmptyValues(std::string& Text) {
  static const std::regex kEmptyValue(R"(^\s*([A-Za-z_][\w.]*)\s*=\s*$)");
  std::vector<std::string> problems;
  const std::vector<size_t> starts = LineStarts(Text);
  for (size_t number = starts.size(); number-- > 0;) {
    const size_t begin = starts[number];
    const size_t end = std::min(Text.find_first_of("\r\n", begin), Text.size());
    std::smatch match;
    const std::string line = Text.substr(begin, end - begin);
    if (!std::regex_match(line, match, kEmptyValue)) continue;
    problems.push_back("Line " + std::to_string(number + 1) + ": property '" + match[1].str() + "' has no value");
    Text.erase(begin, end - begin);
  }
  std::reverse(problems.begin(), problems.end());
  return problems;
}

}  // namespace

bool ReadKeepingWhatReads(std::string Text, TStyleSettings& Settings, std::vector<std::string>& Problems) {
  std::vector<std::string> problems = LeaveOutEmptyValues(Text);
  for (;;) {
    std::string error;
    TStyleSettings read;
    if (TryParseStyleSettings(Text, read, error)) {
      Settings = std::move(read);
      std::sort(problems.begin(), problems.end(), [](const std::string& A, const std::string& B) {
        return NamedLine(A) < NamedLine(B);
      });
      Problems = std::move(problems);
      return true;
    }
    if (problems.size() >= kMaxRepairedLines) {
      Problems = {"more than " + std::to_string(kMaxRepairedLines) + " lines cannot be read; the last: " + error};
      return false;
    }
    if (!BlankPropertyLine(Text, NamedLine(error))) {
      Problems = {error};
      return false;
    }
    problems.push_back(error);
  }
}
