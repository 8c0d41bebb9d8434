/*
 * Walks the codes 0 to 255 in ascending order and gives each special one that was seen either a
 * line of its own or a share in its group's summary. One WarningPass goes through the helpers by
 * reference, and its flags keep the header and both summaries to one appearance. The lowest
 * unnamed code seen in a group thus decides where its summary stands.
 */
#include "special_chars.h"

#include <string_view>

namespace {

constexpr std::string_view kIndent = "                    ";           // 20 spaces
constexpr std::string_view kListIndent = "                         ";  // 25 spaces

std::string_view namedLine(int code) {
  switch (code) {
    case 8:
      return "backspace characters";
    case 9:
      return "tab characters";
    case 12:
      return "form feed characters";
    case 13:
      return "carriage returns within lines";
    case 27:
      return "escape codes";
    case 127:
      return "\"delete character\" characters";
    default:
      return {};
  }
}

// The three flags of one warning pass.
struct WarningPass {
  Output& out;
  const CharSet& seen;
  std::uint8_t verbosity;
  bool headerPending = true;
  bool lowEndPending = true;
  bool highEndPending = true;
};

void listSeenCodes(WarningPass& pass, const CharSet& group) {
  bool first = true;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    if (!group.contains(code) || !pass.seen.contains(code)) continue;
    pass.out.write(first ? kListIndent : ",").write(static_cast<long long>(c));
    first = false;
  }
  pass.out.endLine();
}

// pending is the group's own flag inside pass, so codes 1 and 2 give one summary, whose list at
// verbosity 3 reads 1,2.
void warnGroup(WarningPass& pass, bool& pending, std::string_view text, const CharSet& group) {
  if (!pending) return;
  pass.out.write(kIndent).write(text).endLine();
  if (pass.verbosity >= 3) listSeenCodes(pass, group);
  pending = false;
}

void warnSpecialChar(WarningPass& pass, int code) {
  if (pass.headerPending) {
    pass.out.endLine().write("WARNING!     The following appear in the file:").endLine();
    pass.headerPending = false;
  }
  // Names are tried first: 127 alone gets just its own line, but with 200 also seen the high-end
  // list reads 127,200.
  if (const std::string_view named = namedLine(code); !named.empty()) {
    pass.out.write(kIndent).write(named).endLine();
  } else if (code < 32) {
    warnGroup(pass, pass.lowEndPending, "various low-end (control) characters", kLowEndChars);
  } else {
    warnGroup(pass, pass.highEndPending, "various high-end (graphics) characters", kHighEndChars);
  }
}

}  // namespace

void warnSpecialChars(Output& out, const CharSet& seenChars, std::uint8_t verbosity) {
  WarningPass pass{out, seenChars, verbosity};
  // An int counter, since a std::uint8_t would wrap from 255 to 0 and never end the loop.
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    if (seenChars.contains(code) && kSpecialChars.contains(code)) warnSpecialChar(pass, c);
  }
}
