#include "page_count.h"

#include <cstring>
#include <vector>

#include "line_scanner.h"
#include "page_report.h"
#include "row_scanner.h"
#include "utf16_text.h"

void PageCounter::countLine() {
  run_.linesOnPage = static_cast<std::int16_t>(run_.linesOnPage + 1);
  if (run_.linesOnPage > run_.linesPerPage) {
    // The line that overflowed is the first of the new page.
    ++run_.filePages;
    run_.linesOnPage = 1;
  }
}

void PageCounter::plainLines(std::uint32_t n) {
  if (n == 0) return;
  anyLine_ = true;
  lastLineHadFormFeed_ = false;
  const std::int32_t pageLength = run_.linesPerPage;
  const std::int32_t onPage = run_.linesOnPage;
  if (pageLength == INT16_MAX) {
    // No line counter exceeds the largest page length: it only wraps.
    run_.linesOnPage = static_cast<std::int16_t>(static_cast<std::uint16_t>(onPage + n));
  } else if (pageLength <= 0) {
    run_.filePages += n;  // every line overflows
    run_.linesOnPage = 1;
  } else if (onPage < 0) {
    while (n-- > 0)
      countLine();  // not met in a count: every file starts at 0
  } else if (onPage + static_cast<std::int64_t>(n) <= pageLength) {
    run_.linesOnPage = static_cast<std::int16_t>(onPage + static_cast<std::int32_t>(n));
  } else {
    // The first overflow starts a page holding the overflowing line; every pageLength lines
    // after it start another.
    const std::uint32_t afterFirst = n - static_cast<std::uint32_t>(pageLength - onPage + 1);
    const auto length = static_cast<std::uint32_t>(pageLength);
    run_.filePages += 1 + afterFirst / length;
    run_.linesOnPage = static_cast<std::int16_t>(1 + afterFirst % length);
  }
}

void PageCounter::formFeedLines(std::uint32_t n) {
  if (n == 0) return;
  anyLine_ = true;
  lastLineHadFormFeed_ = true;
  // The first ends the page that the lines before it stand on; each later one stands alone on
  // a page of its own, which it overflows first when the page length is 0 or less.
  countLine();
  ++run_.filePages;
  run_.linesOnPage = 0;
  run_.filePages += std::int64_t{n - 1} * (run_.linesPerPage < 1 ? 2 : 1);
}

void PageCounter::finish() {
  if (anyLine_ && !lastLineHadFormFeed_) {
    ++run_.filePages;
    run_.linesOnPage = 0;
  }
}

namespace {

// The next bytes of the file, what standard input has at hand among them; the first read has
// at least two unless the text is shorter, so that a byte order mark is seen whole.
std::int64_t readBlock(platform::InputFile& in, std::uint8_t* block, bool first) {
  std::int64_t got = in.readSome(block, PageRun::kBlockSize);
  if (first && got == 1) {
    const std::int64_t more = in.readSome(block + 1, PageRun::kBlockSize - 1);
    got = more < 0 ? more : got + more;
  }
  return got;
}

// The bytes of standard input read past the Ctrl-Z that ended the text, in the block of line
// bytes that held it (size of them, from got bytes read), given back. In UTF-16 each line byte
// is a unit, and every unit after the Ctrl-Z's is whole: its bytes end 2 bytes apart, up to the
// last one the stream did not keep for a unit still cut.
void giveBackAfterCtrlZ(PageRun& run, CodeUnits* units, const std::vector<std::uint8_t>& raw,
                        std::size_t size, std::int64_t got) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(run.block, 0x1A, size));
  if (end == nullptr) return;
  const auto index = static_cast<std::size_t>(end - run.block);
  const auto read = static_cast<std::size_t>(got);
  if (units == nullptr) {
    run.textFile.giveBack(end + 1, read - index - 1);
    return;
  }
  const std::size_t cut = units->finish(run.block) > 0 ? 1 : 0;
  const std::size_t after = read - cut - 2 * (size - 1 - index);
  run.textFile.giveBack(raw.data() + after, read - after);
}

}  // namespace

void countFile(Frame& frame, PageRun& run, const platform::FoundFile& file) {
  if (!run.textFile.open(file)) failUnreadableFile(frame);
  run.filePages = 0;
  ++run.totalFiles;
  ++run.subTotalFiles;

  // Standard input is read no further than its Ctrl-Z: what came after it is given back, for a
  // later `-` to read on from there.
  const bool standardInput = file.directory() == nullptr;
  LineScanner lines(run.lineFeedsEndLines);
  RowScanner rows(run.columnsPerLine, run.lineFeedsEndLines, run.lineFeedsEndLines);
  const bool wrapping = run.columnsPerLine > 0;
  PageCounter counter(run);
  CodeUnits units;
  std::vector<std::uint8_t> raw;  // standard input in UTF-16: the bytes before their units
  bool utf16 = false;             // under /U, text that begins with a UTF-16 byte order mark
  for (bool first = true;; first = false) {
    const std::int64_t got = readBlock(run.textFile, run.block, first);
    if (got < 0) failUnreadableFile(frame);
    std::size_t size = static_cast<std::size_t>(got);
    if (first) {
      utf16 = run.lineFeedsEndLines && units.beginsWithMark(run.block, size);
      if (utf16) rows.readUnitColumns();
    }
    if (utf16 && standardInput) raw.assign(run.block, run.block + size);
    if (utf16) {
      if (got == 0) {
        size = units.finish(run.block);
      } else {
        size = wrapping ? units.toRowBytes(run.block, size) : units.toLineBytes(run.block, size);
      }
    }
    if (size > 0 &&
        !(wrapping ? rows.feed(run.block, size, counter) : lines.feed(run.block, size, counter))) {
      if (standardInput) giveBackAfterCtrlZ(run, utf16 ? &units : nullptr, raw, size, got);
      break;
    }
    if (got == 0) break;
  }
  if (wrapping) {
    rows.finish(counter);
  } else {
    lines.finish(counter);
  }
  counter.finish();
  run.textFile.close();
  reportFile(frame, run);
}
