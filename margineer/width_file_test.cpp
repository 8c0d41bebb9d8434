/*
 * Runs measureFile on a small temporary file at verbosity 3, once for each kind of output reader,
 * and compares what Output hands over with the expected progress text. The record function stands
 * in for the real writer and appends each hand-over to pushed, so the vector shows both the text
 * and where it was split. That list is shared by the three rounds and has to be emptied before
 * each.
 */
#include "width_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "width_settings.h"

namespace {

std::vector<std::string> pushed;
platform::WriteStatus record(const char* data, std::size_t size) {
  pushed.emplace_back(data, size);
  return platform::WriteStatus::done;
}

class NoHooks final : public ProgramHooks {
 public:
  void initSettings(Frame&) override {}
  void showHelp(Frame&) override {}
  void prescanSwitches(Frame&) override {}
  SwitchOutcome applyModifier(Frame&, std::string_view) override { return {SwitchEffect::unknown}; }
  void processFile(Frame&, const platform::FoundFile&) override {}
  int finishRun(Frame&) override { return 0; }
};

// A person watching the console sees each step begin: at verbosity 3 every piece that leaves a
// line open, each progress dot included, is handed to a terminal the moment it is written; a
// file or a pipe gets the progress in the blocks of the rest of the output.
TEST(WidthFileProgress, EveryOpenPieceIsShownAtOnceOnATerminalAlone) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("width_file_" + std::to_string(getpid()));
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything reads it.
  std::ofstream(file, std::ios::binary) << "abcdefgh\r\n";  // 10 bytes: a dot after 3, 6 and 9
  const std::string path = file.string();
  for (const platform::OutputKind reader :
       {platform::OutputKind::terminal, platform::OutputKind::pipe, platform::OutputKind::file}) {
    // Static storage keeps the 64000-byte read buffer off the stack. The same object serves all
    // three rounds, so its settings are set again each time, and verbosity only after
    // initWidthSettings, which would put it back to 1.
    static WidthRun run;
    initWidthSettings(run);
    run.verbosity = 3;
    NoHooks hooks;
    const ProgramProfile profile{"test", "TEST", 0, 255, hooks};
    const Arguments arguments({});
    Output out(record);
    out.keepPaceWith(reader);
    Frame frame{profile, arguments, out, FrameState{}};
    frame.state.currentPath = path;
    pushed.clear();
    platform::SearchCache cache;
    platform::DirectorySearch search(cache);
    ASSERT_EQ(search.findFirst(path), platform::SearchResult::found);
    measureFile(frame, run, search.found());
    out.push();
    if (reader != platform::OutputKind::terminal) {
      ASSERT_EQ(pushed.size(), 1U) << "a report of less than 4 KiB in one hand-over";
      const std::string begins = "\r\nOpening " + path + "...done.\r\nReading ";
      EXPECT_EQ(pushed[0].substr(0, begins.size()), begins);
      continue;
    }
    // The scan's step is 10 / 3 = 3, so dots fall after bytes 3, 6 and 9. With three written,
    // scanWidthFile adds no filler before "done.".
    const std::vector<std::string> pieces = {"\r\n",
                                             "Opening " + path + "...",
                                             "done.\r\n",
                                             "Reading " + path + "...",
                                             "10 bytes read...done.\r\n",
                                             "Closing " + path + "...",
                                             "done.\r\n",
                                             "Finding longest line",
                                             ".",
                                             ".",
                                             ".",
                                             "done.\r\n"};
    // More pieces may follow, since the width report comes after the progress lines; only the
    // listed beginning is compared.
    ASSERT_GE(pushed.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i)
      EXPECT_EQ(pushed[i], pieces[i]) << i;
  }
  std::filesystem::remove(file);
}

}  // namespace
