// The argument model: the program's arguments as the system handed them over, numbered from 1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The arguments of a run, each one exactly as given: blanks, tabs and quotes inside one are part
/// of it. An empty argument, or one of blanks and tabs alone, is no argument.
class Arguments {
 public:
  /// Keeps the arguments of given, in order, but the empty and the blank ones.
  explicit Arguments(std::vector<std::string> given);

  /// The number of arguments, 0 when none was given or each was blank.
  int argumentCount() const { return static_cast<int>(arguments_.size()); }
  /// Argument index (1 to argumentCount()); any other index gives an empty text.
  std::string_view argumentAt(int index) const;

 private:
  std::vector<std::string> arguments_;
};

/// True for a switch: an argument that begins with `/` and is no absolute path of this system.
bool isModifier(std::string_view argument);
