// pagomet: how many pages text files take at a given page length.
#include "page_count.h"
#include "page_help.h"
#include "page_report.h"
#include "page_settings.h"
#include "program_frame.h"

namespace {

// All hooks but showHelp pass on the same run_, so countFile reads the page length and the line
// feed mode from the object that the settings and switch hooks were given, and the file totals it
// raises are there for finishPageRun.
class PagometHooks final : public ProgramHooks {
 public:
  void initSettings(Frame&) override { initPageSettings(run_); }
  void showHelp(Frame& frame) override { showPageHelp(frame.out); }
  void prescanSwitches(Frame& frame) override { prescanPageSwitches(run_, frame.arguments); }
  SwitchOutcome applyModifier(Frame& frame, std::string_view argument) override {
    return applyPageLength(frame, run_, argument);
  }
  void processFile(Frame& frame, const platform::FoundFile& file) override {
    countFile(frame, run_, file);
  }
  int finishRun(Frame& frame) override { return finishPageRun(frame, run_); }

 private:
  PageRun run_;
};

}  // namespace

int main(int argc, char** argv) {
  // Static, so the hooks and the PageRun inside them stay off main's stack and live until the
  // program exits.
  static PagometHooks hooks;
  const ProgramProfile profile{"pagomet", "PAGOMET -- CALCULATE PAGOMET", 2, 1, hooks};
  runProgram(profile, argc, argv);
}
