// Lines for a person at a terminal on the switches that changed nothing, and why: the reports
// themselves pass over such switches in silence.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

/// What became of a switch that the walk handed to the program.
enum class SwitchEffect {
  setsValue,  // set a value for the filespecs on its left
  runWide,    // holds for the whole run, wherever it stands
  refused,    // its number breaks its rule, so it changed nothing
  unknown,    // the program has no such switch
};

/// The program's answer for one switch; for a value, also which of the program's values it sets,
/// since another switch of the same value further left replaces it.
struct SwitchOutcome {
  SwitchEffect effect;
  int value = 0;
};

/// The switches of a run that changed nothing, collected as the walk meets them.
class SwitchHints {
 public:
  /// The walk met the switch at index (counted from 1), and the program answered outcome.
  void switchMet(int index, std::string_view argument, SwitchOutcome outcome);
  /// The walk reached a filespec, which uses every value set so far.
  void filespecMet();
  /// The walk is over: the values that no filespec used apply to none.
  void walkEnded();
  /// The run has no filespec at all; its error says so, and says it of every value as well, so
  /// only the refused and the unknown switches keep their lines.
  void noFilespec();
  /// One line for each such switch, in the order of the arguments, without a line end.
  std::vector<std::string> lines(std::string_view program) const;

 private:
  enum class Reason { unapplied, replaced, refused, unknown };
  struct Hint {
    int index;
    std::string argument;
    Reason reason;
    std::string replacement;  // the switch that replaced it
  };
  struct Pending {
    int index;
    std::string argument;
  };
  std::vector<Hint> hints_;
  std::map<int, Pending> unused_;  // by value: the switch that sets it, while no filespec used it
};
