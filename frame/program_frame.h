// The command-line frame: start-up, banner, help dispatch, the right-to-left walk and the exit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "output.h"
#include "platform.h"
#include "switch_hints.h"

/// The frame's run state, shared with the program's hooks.
struct FrameState {
  bool anyFileProcessed = false;     // set by the frame once processFile has returned
  std::string currentPath;           // the path of the file processFile handles, as reports show it
  std::optional<SwitchHints> hints;  // kept only while standard error is a terminal
};

struct Frame;

/// The six places where a program plugs into the frame.
class ProgramHooks {
 public:
  /// Gives the program's run record its start values; writes nothing.
  virtual void initSettings(Frame& frame) = 0;
  /// Writes the help screen (run without arguments).
  virtual void showHelp(Frame& frame) = 0;
  /// Looks at every argument, left to right, for the program's global switch; writes nothing.
  virtual void prescanSwitches(Frame& frame) = 0;
  /// Applies one argument that begins with `/`, met by the walk, and says what became of it.
  virtual SwitchOutcome applyModifier(Frame& frame, std::string_view argument) = 0;
  /// Handles file, whose path is currentPath (anyFileProcessed still tells whether it is the
  /// first); file is valid until the call returns.
  virtual void processFile(Frame& frame, const platform::FoundFile& file) = 0;
  /// Writes the closing lines and gives the exit code.
  virtual int finishRun(Frame& frame) = 0;

 protected:
  ~ProgramHooks() = default;
};

/// What a program hands the frame: its name, its banner, its error exit code and its hooks.
struct ProgramProfile {
  std::string_view name;
  std::string_view titleLine;
  int bannerBlankLines;
  int errorExitCode;
  ProgramHooks& hooks;
};

/// Everything one run of the frame works on.
struct Frame {
  const ProgramProfile& profile;
  const Arguments& arguments;
  Output& out;
  FrameState state;
};

/// The second line of both banners, after "by ".
inline constexpr std::string_view kBannerCredit = "the margineer and pagomet developers";

/// The program's entry: runs the frame over the command line and ends the process.
[[noreturn]] void runProgram(const ProgramProfile& profile, int argc, char** argv);

/// Takes the arguments from the last to the first: modifiers to applyModifier, filespecs to
/// the expansion, whose files go to processFile; ends the program when no argument is a filespec
/// or a filespec's search fails.
void walkArguments(Frame& frame);

/// Writes out what is buffered, then the hints on the switches, and ends the process with code.
[[noreturn]] void endProgram(Frame& frame, int code);

/// Writes "E r r o r -- " + message on a line of its own and ends with the error exit code.
[[noreturn]] void failRun(Frame& frame, std::string_view message);

/// failRun with the message that the file at currentPath cannot be read, or, when its opening
/// found no descriptor left, that no file handle is left.
[[noreturn]] void failUnreadableFile(Frame& frame);
