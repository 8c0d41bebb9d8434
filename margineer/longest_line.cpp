#include "longest_line.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kTab = 9;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kCtrlZ = 26;

// The bytes that do more than move the column on by one.
constexpr std::array<bool, 256> kMovesOtherwise = [] {
  std::array<bool, 256> table{};
  for (const std::uint8_t b : {kBackspace, kTab, kLineFeed, kCarriageReturn, kCtrlZ}) {
    table[b] = true;
  }
  return table;
}();

struct ScanState {
  std::uint32_t column = 0;
  std::uint32_t lineWidth = 0;
  std::uint32_t longest = 0;
  bool atLineStart = true;
  bool afterCarriageReturn = false;
  // One flag per byte value: plain stores keep the loop free of read-modify-write chains.
  std::array<bool, 256> seen{};
};

// The index of the first byte below 27 in [from, to), or to: without the byte set to fill,
// a run of ordinary text is crossed 16 bytes at a time.
std::size_t skipAtLeast27(const std::uint8_t* bytes, std::size_t from, std::size_t to) {
#if defined(__SSE2__)
  const __m128i limit = _mm_set1_epi8(26);
  for (; from + 16 <= to; from += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    const auto low = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, limit), v)));  // bytes up to 26
    if (low != 0) return from + static_cast<std::size_t>(__builtin_ctz(low));
  }
#endif
  while (from < to && bytes[from] >= 27)
    ++from;
  return from;
}

// Takes bytes [from, to) until a Ctrl-Z at the start of a line; gives the index it stopped at.
// Collecting the byte values met costs a store per byte, so it is done only when asked for.
template <bool kCollect>
std::size_t scanRange(const std::uint8_t* bytes, std::size_t from, std::size_t to, ScanState& s) {
  std::size_t i = from;
  while (i < to) {
    std::uint8_t b = bytes[i];
    if (s.atLineStart) {
      if (b == kCtrlZ) return i;
      s.atLineStart = false;
      s.column = 0;
      s.lineWidth = 0;
    }
    if (s.afterCarriageReturn) {
      s.afterCarriageReturn = false;
      if (kCollect && b != kLineFeed) s.seen[kCarriageReturn] = true;
    }
    if (!kMovesOtherwise[b]) {
      // A run of bytes that each move the column on by one; eight at a time while none of the
      // eight is a control code below 27.
      const std::size_t start = i;
      if constexpr (!kCollect) i = skipAtLeast27(bytes, i, to);
      constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
      while (i + 8 <= to) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (((word - kOnes * 27) & ~word & (kOnes * 0x80)) != 0) break;
        if constexpr (kCollect) {
          for (int k = 0; k < 64; k += 8)
            s.seen[(word >> k) & 0xFF] = true;
        }
        i += 8;
      }
      if (i == to) {
        s.column += static_cast<std::uint32_t>(i - start);
        if (s.column > s.lineWidth) s.lineWidth = s.column;
        continue;
      }
      b = bytes[i];
      while (!kMovesOtherwise[b]) {
        if (kCollect) s.seen[b] = true;
        if (++i == to) break;
        b = bytes[i];
      }
      s.column += static_cast<std::uint32_t>(i - start);
      if (s.column > s.lineWidth) s.lineWidth = s.column;
      continue;
    }
    ++i;
    switch (b) {
      case kCarriageReturn:
        s.column = 0;
        s.afterCarriageReturn = true;
        break;
      case kBackspace:
        if (kCollect) s.seen[b] = true;
        if (s.column > 0) --s.column;
        break;
      case kTab:
        if (kCollect) s.seen[b] = true;
        s.column = (s.column | 7U) + 1;
        if (s.column > s.lineWidth) s.lineWidth = s.column;
        break;
      default:  // line feed or Ctrl-Z: the line ends here, a line feed one column on
        if (kCollect) s.seen[b] = true;
        if (b == kLineFeed) ++s.column;
        if (s.column > s.lineWidth) s.lineWidth = s.column;
        if (s.lineWidth > s.longest) s.longest = s.lineWidth;
        s.atLineStart = true;
        break;
    }
  }
  return to;
}

}  // namespace

std::uint32_t findLongestLine(const std::uint8_t* bytes, std::size_t size, CharSet* seenChars,
                              std::size_t dotStep, DotWriter writeDot, void* dotContext,
                              std::size_t* dots) {
  ScanState state;
  auto scan = seenChars != nullptr ? scanRange<true> : scanRange<false>;
  std::size_t written = 0;
  if (dotStep == 0) {
    scan(bytes, 0, size, state);
  } else {
    for (std::size_t from = 0; from < size;) {
      const std::size_t nextDot = (from / dotStep + 1) * dotStep;
      const std::size_t to = nextDot < size ? nextDot : size;
      if (scan(bytes, from, to, state) < to) break;
      if (to % dotStep == 0) {
        writeDot(dotContext);
        ++written;
      }
      from = to;
    }
  }
  if (!state.atLineStart && state.lineWidth > state.longest) state.longest = state.lineWidth;
  if (seenChars != nullptr) {
    seenChars->makeEmpty();
    for (int v = 0; v < 256; ++v) {
      if (state.seen[static_cast<std::size_t>(v)]) seenChars->add(static_cast<std::uint8_t>(v));
    }
  }
  if (dots != nullptr) *dots = written;
  return state.longest;
}
