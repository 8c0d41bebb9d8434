#include "arguments.h"

#include "platform.h"

namespace {
bool separates(char c) {
  return static_cast<unsigned char>(c) <= 32;
}
}  // namespace

Arguments::Arguments(std::string_view tail) {
  std::size_t at = 0;
  while (at < tail.size()) {
    while (at < tail.size() && separates(tail[at]))
      ++at;
    const std::size_t begin = at;
    while (at < tail.size() && !separates(tail[at]))
      ++at;
    if (at > begin) arguments_.push_back(tail.substr(begin, at - begin));
  }
}

std::string_view Arguments::argumentAt(int index) const {
  if (index < 1 || index > argumentCount()) return {};
  return arguments_[static_cast<std::size_t>(index - 1)];
}

bool isModifier(std::string_view argument) {
  return !argument.empty() && argument.front() == '/' && !platform::slashBeginsAPath(argument);
}
