#include "command_line.h"

#include <utility>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The name needs no escapes: a path holds no double quote.
std::size_t afterProgramName(std::string_view line) {
  if (!line.empty() && line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    return close == std::string_view::npos ? line.size() : close + 1;
  }
  std::size_t at = 0;
  while (at < line.size() && !isBlank(line[at]))
    ++at;
  return at;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t at = afterProgramName(line);
  for (;;) {
    while (at < line.size() && isBlank(line[at]))
      ++at;
    if (at == line.size()) return arguments;
    std::string argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !isBlank(line[at]))) {
      if (line[at] != '\\' && line[at] != '"') {
        argument += line[at++];
        continue;
      }
      std::size_t backslashes = 0;
      while (at < line.size() && line[at] == '\\') {
        ++backslashes;
        ++at;
      }
      if (at == line.size() || line[at] != '"') {
        argument.append(backslashes, '\\');
        continue;
      }
      argument.append(backslashes / 2, '\\');
      if (backslashes % 2 == 1) {
        argument += '"';
      } else if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
        argument += '"';
        ++at;
      } else {
        quoted = !quoted;
      }
      ++at;
    }
    arguments.push_back(std::move(argument));
  }
}
