/*
 * Checks how measureFile cuts its progress text into pieces when the verbosity is 3. A ten-byte
 * temporary file is measured through an Output whose sink is record, which keeps each handover as
 * its own string. The expected strings therefore fix where one push ends and the next begins, not
 * just the text.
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

// ProgramProfile needs hooks, but the test calls measureFile directly, so these have no work to
// do.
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
// line open, each progress dot included, is handed over the moment it is written.
TEST(WidthFileProgress, EveryOpenPieceIsPushedAtOnce) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("width_file_" + std::to_string(getpid()));
  // The stream is a temporary, closed at the end of this statement, so the bytes are on file
  // before the search and the read.
  std::ofstream(file, std::ios::binary) << "abcdefgh\r\n";  // 10 bytes: a dot after 3, 6 and 9
  // Static, since the record holds a 64000-byte buffer, large for a stack.
  static WidthRun run;
  initWidthSettings(run);
  run.verbosity = 3;
  NoHooks hooks;
  const ProgramProfile profile{"test", "TEST", 0, 255, hooks};
  const Arguments arguments({});
  Output out(record);
  Frame frame{profile, arguments, out, FrameState{}};
  frame.state.currentPath = file.string();
  pushed.clear();
  platform::SearchCache cache;
  platform::DirectorySearch search(cache);
  ASSERT_EQ(search.findFirst(file.string()), platform::SearchResult::found);
  measureFile(frame, run, search.found());
  out.push();
  std::filesystem::remove(file);
  const std::string path = file.string();
  // Asserted, not expected: the indexes below would run past a shorter vector.
  ASSERT_GE(pushed.size(), 8U);
  EXPECT_EQ(pushed[0], "\r\nOpening " + path + "...");
  EXPECT_EQ(pushed[1], "done.\r\nReading " + path + "...");
  EXPECT_EQ(pushed[2], "10 bytes read...done.\r\nClosing " + path + "...");
  EXPECT_EQ(pushed[3], "done.\r\nFinding longest line");
  EXPECT_EQ(pushed[4], ".");
  EXPECT_EQ(pushed[5], ".");
  EXPECT_EQ(pushed[6], ".");
  EXPECT_EQ(pushed[7].substr(0, 7), "done.\r\n");
}

}  // namespace
