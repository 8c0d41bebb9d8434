#include "arguments.h"

#include <algorithm>
#include <utility>

#include "platform.h"

namespace {
// A shell passes an empty or blank word on where a script's variable was empty: no filespec.
bool isBlank(std::string_view argument) {
  return argument.find_first_not_of(" \t") == std::string_view::npos;
}
}  // namespace

Arguments::Arguments(std::vector<std::string> given) : arguments_(std::move(given)) {
  arguments_.erase(std::remove_if(arguments_.begin(), arguments_.end(),
                                  [](const std::string& argument) { return isBlank(argument); }),
                   arguments_.end());
}

std::string_view Arguments::argumentAt(int index) const {
  if (index < 1 || index > argumentCount()) return {};
  return arguments_[static_cast<std::size_t>(index - 1)];
}

bool isModifier(std::string_view argument) {
  return !argument.empty() && argument.front() == '/' && !platform::slashBeginsAPath(argument);
}
