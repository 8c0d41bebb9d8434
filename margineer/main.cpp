// margineer: how wide text files print, and the left margin that centres them.
#include "program_frame.h"
#include "width_file.h"
#include "width_help.h"
#include "width_report.h"
#include "width_settings.h"

namespace {

// Every hook but showHelp passes the same run_, so one object serves a run from its settings to
// its exit code; showHelp needs only the frame's output.
class MargineerHooks final : public ProgramHooks {
 public:
  void initSettings(Frame&) override { initWidthSettings(run_); }
  void showHelp(Frame& frame) override { showWidthHelp(frame.out); }
  void prescanSwitches(Frame& frame) override { prescanWidthSwitches(run_, frame.arguments); }
  SwitchOutcome applyModifier(Frame&, std::string_view argument) override {
    return applyWidthModifier(run_, argument);
  }
  void processFile(Frame& frame, const platform::FoundFile& file) override {
    measureFile(frame, run_, file);
  }
  int finishRun(Frame&) override { return widthExitCode(run_); }

 private:
  WidthRun run_;
};

}  // namespace

int main(int argc, char** argv) {
  // Static storage keeps the hooks, with the run_ inside them, off main's stack and alive after
  // main's own locals are gone.
  static MargineerHooks hooks;
  const ProgramProfile profile{"margineer", "MARGINEER -- CALCULATE MARGINEER", 1, 255, hooks};
  runProgram(profile, argc, argv);
}
