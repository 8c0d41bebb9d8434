/*
 * Gathers notes on switches without effect during a walk from right to left, then words them in
 * argument order. A value waits in unused_ until a filespec uses it, another switch of the same
 * value replaces it, or the walk ends; the last two turn it into an entry of hints_. Values still
 * waiting are left out by lines, which reads hints_ alone.
 */
#include "switch_hints.h"

#include <algorithm>

void SwitchHints::switchMet(int index, std::string_view argument, SwitchOutcome outcome) {
  // `/?` is the frame's own way to ask for help, never a switch of the program.
  if (argument == "/?") return;
  switch (outcome.effect) {
    case SwitchEffect::setsValue: {
      // The switch met now stands further left and wins: with A.TXT /W1 /W2, /W2 waits first, then
      // becomes a hint naming /W1, which waits in its place.
      const auto earlier = unused_.find(outcome.value);
      if (earlier != unused_.end()) {
        hints_.push_back({earlier->second.index, earlier->second.argument, Reason::replaced,
                          std::string(argument)});
      }
      unused_[outcome.value] = Pending{index, std::string(argument)};
      return;
    }
    case SwitchEffect::runWide:
      return;
    case SwitchEffect::refused:
      hints_.push_back({index, std::string(argument), Reason::refused, {}});
      return;
    case SwitchEffect::unknown:
      hints_.push_back({index, std::string(argument), Reason::unknown, {}});
      return;
  }
}

void SwitchHints::filespecMet() {
  unused_.clear();
}

void SwitchHints::walkEnded() {
  for (const auto& [value, unused] : unused_)
    hints_.push_back({unused.index, unused.argument, Reason::noFilespecOnItsLeft, {}});
  unused_.clear();
}

void SwitchHints::noFilespec() {
  // Entries for values without a filespec are added by walkEnded, so before it runs only the
  // replaced ones need removing here.
  std::erase_if(hints_, [](const Hint& hint) { return hint.reason == Reason::replaced; });
  unused_.clear();
}

std::vector<std::string> SwitchHints::lines(std::string_view program) const {
  // Sorting a copy keeps the method const; hints_ itself stays in the order the walk produced.
  std::vector<Hint> ordered = hints_;
  std::sort(ordered.begin(), ordered.end(),
            [](const Hint& a, const Hint& b) { return a.index < b.index; });
  std::vector<std::string> out;
  for (const Hint& hint : ordered) {
    std::string line = std::string(program).append(": ").append(hint.argument);
    switch (hint.reason) {
      case Reason::noFilespecOnItsLeft:
        line.append(" applies to no filespec: a switch applies to the filespecs on its left");
        break;
      case Reason::replaced:
        line.append(" applies to no filespec: ").append(hint.replacement);
        line.append(" on its left replaces it");
        break;
      case Reason::refused:
        line.append(" changes nothing: its number is not valid");
        break;
      case Reason::unknown:
        line.append(" changes nothing: no such switch");
        break;
    }
    out.push_back(std::move(line));
  }
  return out;
}
