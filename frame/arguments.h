// The argument model: the command tail split into arguments, numbered from 1.
#pragma once

#include <string_view>
#include <vector>

/// The arguments of a command tail; every byte from 0 to 32 separates, nothing quotes.
class Arguments {
 public:
  /// Splits tail into arguments; the tail must outlive this object.
  explicit Arguments(std::string_view tail);

  /// The number of arguments, 0 when the tail holds only separators.
  int argumentCount() const { return static_cast<int>(arguments_.size()); }
  /// Argument index (1 to argumentCount()); any other index gives an empty text.
  std::string_view argumentAt(int index) const;

 private:
  std::vector<std::string_view> arguments_;
};

/// True for a switch: an argument that begins with `/` and is no absolute path of this system.
bool isModifier(std::string_view argument);
