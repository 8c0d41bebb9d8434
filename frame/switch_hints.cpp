#include "switch_hints.h"

#include <algorithm>

#include "utf8_sequence.h"

namespace {

// The argument as a terminal may be shown it: every control byte (below 0x20, 0x7F, and the C1
// controls U+0080 to U+009F, which some terminals obey as well) and every byte of no valid UTF-8
// sequence as `\x1B`, so that no argument moves the cursor, clears the screen or retitles the
// window.
std::string shownSafely(std::string_view argument) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < argument.size();) {
    const std::size_t length = utf8SequenceLength(argument, i);
    const auto lead = static_cast<unsigned char>(argument[i]);
    const bool control =
        lead < 0x20 || lead == 0x7F ||
        (length == 2 && lead == 0xC2 && static_cast<unsigned char>(argument[i + 1]) < 0xA0);
    if (length > 1 && !control) {
      out.append(argument.substr(i, length));
    } else if (length == 1 && !control && lead < 0x80) {
      out.push_back(static_cast<char>(lead));
    } else {
      for (std::size_t k = i; k < i + length; ++k) {
        const auto byte = static_cast<unsigned char>(argument[k]);
        out.append("\\x").push_back(kHex[byte >> 4]);
        out.push_back(kHex[byte & 0xF]);
      }
    }
    i += length;
  }
  return out;
}

}  // namespace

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
    hints_.push_back({unused.index, unused.argument, Reason::unapplied, {}});
  unused_.clear();
}

void SwitchHints::noFilespec() {
  // Entries for values without a filespec are added by walkEnded, so before it runs only the
  // replaced ones need removing here.
  std::erase_if(hints_, [](const Hint& hint) { return hint.reason == Reason::replaced; });
  unused_.clear();
}

std::vector<std::string> SwitchHints::lines(std::string_view program) const {
  std::vector<Hint> ordered = hints_;
  std::sort(ordered.begin(), ordered.end(),
            [](const Hint& a, const Hint& b) { return a.index < b.index; });
  std::vector<std::string> out;
  for (const Hint& hint : ordered) {
    std::string line = std::string(program).append(": ").append(shownSafely(hint.argument));
    switch (hint.reason) {
      case Reason::unapplied:
        line.append(" applies to no filespec: a switch applies to the filespecs on its left");
        break;
      case Reason::replaced:
        line.append(" applies to no filespec: ").append(shownSafely(hint.replacement));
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
