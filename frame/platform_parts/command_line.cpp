#include "command_line.h"

#include <utility>

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The program's name goes by the runtime's rule for it, not the arguments' one: a path holds no
// double quote, so a quote only opens or closes a quoted part, wherever it stands, and a
// backslash is always literal.
std::size_t afterProgramName(std::string_view line) {
  bool quoted = false;
  std::size_t at = 0;
  for (; at < line.size(); ++at) {
    if (line[at] == '"') {
      quoted = !quoted;
    } else if (!quoted && isBlank(line[at])) {
      break;
    }
  }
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
