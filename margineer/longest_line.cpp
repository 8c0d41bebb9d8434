#include "longest_line.h"

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCtrlZ = 26;

struct ScanState {
  std::uint32_t column = 0;
  std::uint32_t lineWidth = 0;
  std::uint32_t longest = 0;
  bool atLineStart = true;
  bool afterCarriageReturn = false;
};

// Takes bytes [from, to) until a Ctrl-Z at the start of a line; gives the index it stopped at.
std::size_t scanRange(const std::uint8_t* bytes, std::size_t from, std::size_t to, ScanState& s,
                      CharSet& seen) {
  for (std::size_t i = from; i < to; ++i) {
    const std::uint8_t b = bytes[i];
    if (s.atLineStart) {
      if (b == kCtrlZ) return i;
      s.atLineStart = false;
      s.column = 0;
      s.lineWidth = 0;
      s.afterCarriageReturn = false;
    }
    if (s.afterCarriageReturn && b != kLineFeed) seen.add(kCarriageReturn);
    s.afterCarriageReturn = b == kCarriageReturn;
    switch (b) {
      case kCarriageReturn:
        s.column = 0;
        continue;  // the width already holds every column reached
      case kBackspace:
        seen.add(b);
        if (s.column > 0) --s.column;
        continue;
      case kTab:
        seen.add(b);
        s.column = (s.column | 7U) + 1;
        break;
      case kCtrlZ:
        seen.add(b);
        break;
      default:
        seen.add(b);
        ++s.column;
        break;
    }
    if (s.column > s.lineWidth) s.lineWidth = s.column;
    if (b == kLineFeed || b == kCtrlZ) {
      if (s.lineWidth > s.longest) s.longest = s.lineWidth;
      s.atLineStart = true;
    }
  }
  return to;
}

}  // namespace

std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet& seenChars,
                              std::size_t dotStep, DotWriter writeDot, void* dotContext,
                              std::size_t* dots) {
  seenChars.makeEmpty();
  ScanState state;
  std::size_t written = 0;
  if (dotStep == 0) {
    scanRange(bytes, 0, size, state, seenChars);
  } else {
    for (std::size_t from = 0; from < size;) {
      const std::size_t to =
          (from / dotStep + 1) * dotStep < size ? (from / dotStep + 1) * dotStep : size;
      const std::size_t stopped = scanRange(bytes, from, to, state, seenChars);
      if (stopped < to) break;
      if (to % dotStep == 0) {
        writeDot(dotContext);
        ++written;
      }
      from = to;
    }
  }
  if (!state.atLineStart && state.lineWidth > state.longest) state.longest = state.lineWidth;
  if (dots != nullptr) *dots = written;
  return state.longest;
}
