/*
 * Matches the start of a text against byte order marks and tests bytes for ASCII. One prefix test
 * serves every question about marks: the longest match in a table tells the form, and the form
 * leads back to its mark and length. The stream's start uses both lookups to set the state its
 * later reads go by.
 */
#include "encoded_text.h"

#include <iterator>

namespace {

bool beginsWith(const std::uint8_t* bytes, std::size_t size, const ByteOrderMark& mark) {
  // Tested first, so that a text shorter than the mark is not read past its end.
  if (size < mark.size) return false;
  for (std::size_t i = 0; i < mark.size; ++i) {
    if (bytes[i] != mark.bytes[i]) return false;
  }
  return true;
}

}  // namespace

const ByteOrderMark* longestMarkOf(const std::uint8_t* bytes, std::size_t size,
                                   const ByteOrderMark* marks, std::size_t count) {
  const ByteOrderMark* longest = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    // Of two matching marks of one length, the first listed stays.
    if (beginsWith(bytes, size, marks[i]) && (longest == nullptr || marks[i].size > longest->size))
      longest = &marks[i];
  }
  return longest;
}

std::optional<Encoding> markedFormOf(const std::uint8_t* bytes, std::size_t size) {
  const ByteOrderMark* mark = longestMarkOf(bytes, size, kFormMarks, std::size(kFormMarks));
  if (mark == nullptr) return std::nullopt;
  return mark->encoding;
}

const ByteOrderMark& byteOrderMarkOf(Encoding encoding) {
  for (const ByteOrderMark& mark : kFormMarks) {
    if (mark.encoding == encoding) return mark;
  }
  // UTF-8 has no entry in kFormMarks, so it comes here.
  return kUtf8Mark;
}

std::size_t byteOrderMarkLength(Encoding encoding, const std::uint8_t* bytes, std::size_t size) {
  const ByteOrderMark& mark = byteOrderMarkOf(encoding);
  return beginsWith(bytes, size, mark) ? mark.size : 0;
}

bool isAscii(const std::uint8_t* bytes, std::size_t size) {
  // Whole blocks at a time, so that ASCII text costs little more than a pass of the memory.
  std::size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    std::uint8_t any = 0;
    for (std::size_t j = 0; j < 64; ++j)
      any |= bytes[i + j];
    if (any & 0x80) return false;
  }
  for (; i < size; ++i) {
    if (bytes[i] & 0x80) return false;
  }
  return true;
}

bool TextFormStream::beginsWithMark(const std::uint8_t* bytes, std::size_t size) {
  const std::optional<Encoding> form = markedFormOf(bytes, size);
  if (!form) return false;
  bigEndian_ = *form == Encoding::utf16be;
  // Only noted here: units() passes over these bytes, so it must be given the same buffer from its
  // start.
  markLeft_ = byteOrderMarkOf(*form).size;
  carrying_ = false;
  return true;
}
