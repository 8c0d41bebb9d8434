#include "program_frame.h"

#include <new>
#include <string>

#include "filespec.h"
#include "platform.h"
#include "project_version.h"

namespace {

void endOnUserBreak() {
  standardOutput().push();
  platform::endByUserBreak();
}

// Standard output is gone, so this is the one message for standard error; a closed pipe needs
// none, its reader has left. A break that has arrived ends the run as a break does.
void endOnWriteFailure(const void* profile, platform::WriteStatus status) {
  if (platform::userBreakArrived()) platform::endByUserBreak();
  const ProgramProfile& program = *static_cast<const ProgramProfile*>(profile);
  if (status == platform::WriteStatus::failed) {
    // Out of memory as well, the exit code alone tells of the failure.
    try {
      platform::writeErrorLine(std::string(program.name)
                                   .append(": write error: ")
                                   .append(platform::writeFailureReason()));
    } catch (const std::bad_alloc&) {
    }
  }
  platform::exitProcess(program.errorExitCode);
}

// The system's limit on open files leaves the run none to open a directory or a file with.
[[noreturn]] void failNoDescriptorLeft(Frame& frame) {
  failRun(frame, "No file handle left!");
}

void writeBanner(Frame& frame) {
  for (int i = 0; i < frame.profile.bannerBlankLines; ++i)
    frame.out.endLine();
  frame.out.write(frame.profile.titleLine).endLine();
  frame.out.write("by ").write(kBannerCredit).endLine();
  for (int i = 0; i < frame.profile.bannerBlankLines; ++i)
    frame.out.endLine();
}

// Hands each found file to the program, and marks the run as having processed one.
class FileProcessor final : public FoundFileHandler {
 public:
  explicit FileProcessor(Frame& frame) : frame_(frame) {}
  void handleFile(const platform::FoundFile& file) override {
    frame_.state.currentPath = file.path();
    frame_.profile.hooks.processFile(frame_, file);
    frame_.state.anyFileProcessed = true;
  }

 private:
  Frame& frame_;
};

void expandFilespecOrFail(Frame& frame, std::string_view filespec, platform::SearchCache& listings,
                          FileProcessor& processor) {
  switch (expandFilespec(filespec, listings, processor)) {
    case ExpansionResult::filesHandled:
      return;
    case ExpansionResult::noMatchingFile:
      failRun(frame, std::string("File \"").append(filespec).append("\" not found!"));
    case ExpansionResult::directoryNotFound:
      failRun(frame, "Directory not found!");
    case ExpansionResult::noDescriptorLeft:
      failNoDescriptorLeft(frame);
  }
}

// The run itself; every way out of it ends the process.
[[noreturn]] void runFrame(const ProgramProfile& profile, int argc, char** argv) {
  platform::start(argc, argv, endOnUserBreak);
  standardOutput().onFailure(endOnWriteFailure, &profile);
  standardOutput().keepPaceWith(platform::outputKind());
  const Arguments arguments(platform::commandArguments());
  Frame frame{profile, arguments, standardOutput(), FrameState{}};
  if (platform::errorIsTerminal()) frame.state.hints.emplace();
  profile.hooks.initSettings(frame);
  // Alone on the command line, these two answer as a Linux user expects; anywhere else they
  // are filespecs like any other word.
  const bool onlyArgument = arguments.argumentCount() == 1;
  if (onlyArgument && arguments.argumentAt(1) == "--version") {
    // For scripts, which compare it: the system's own line end.
    const std::string_view end = platform::nativeLineEnd();
    frame.out.write(profile.name).write(" (").write(kPackageName).write(") ");
    frame.out.write(kProjectVersion).write(end);
    frame.out.write(kCopyrightLine).write(end).write(kLicenceLine).write(end);
    endProgram(frame, 0);
  }
  // `/?` is how a Windows user asks any console program for help.
  const bool askedForHelp =
      onlyArgument && (arguments.argumentAt(1) == "--help" || arguments.argumentAt(1) == "/?");
  writeBanner(frame);
  if (arguments.argumentCount() == 0 || askedForHelp) {
    profile.hooks.showHelp(frame);
  } else {
    profile.hooks.prescanSwitches(frame);
    walkArguments(frame);
  }
  endProgram(frame, profile.hooks.finishRun(frame));
}

}  // namespace

void runProgram(const ProgramProfile& profile, int argc, char** argv) {
  // Any allocation of the run may fail (the arguments, a listing, a path, a message); they all
  // end here, where nothing more is allocated.
  try {
    runFrame(profile, argc, argv);
  } catch (const std::bad_alloc&) {
    Output& out = standardOutput();
    out.endOpenLine();
    out.write("E r r o r -- Not enough memory!").endLine();
    out.push();
    platform::exitProcess(profile.errorExitCode);
  }
}

void walkArguments(Frame& frame) {
  platform::SearchCache listings;
  FileProcessor processor(frame);
  SwitchHints* hints = frame.state.hints ? &*frame.state.hints : nullptr;
  int argIndex = frame.arguments.argumentCount();
  while (argIndex >= 1) {
    std::string_view argument = frame.arguments.argumentAt(argIndex);
    while (argIndex >= 1 && isModifier(argument)) {
      const SwitchOutcome outcome = frame.profile.hooks.applyModifier(frame, argument);
      if (hints) hints->switchMet(argIndex, argument, outcome);
      --argIndex;
      if (argIndex >= 1) argument = frame.arguments.argumentAt(argIndex);
    }
    if (argIndex < 1 && !frame.state.anyFileProcessed) {
      if (hints) hints->noFilespec();
      failRun(frame, "You must specify a filespec!");
    }
    if (argIndex >= 1) {
      if (hints) hints->filespecMet();
      expandFilespecOrFail(frame, argument, listings, processor);
      --argIndex;
    }
  }
  if (hints) hints->walkEnded();
}

void endProgram(Frame& frame, int code) {
  frame.out.push();
  // Last, below the report or the error, where a person at the terminal sees them.
  if (frame.state.hints) {
    try {
      for (const std::string& line : frame.state.hints->lines(frame.profile.name))
        platform::writeErrorLine(line);
    } catch (const std::bad_alloc&) {
      // Out of memory at the very end: the hints go, and the run ends as it would have.
    }
  }
  platform::exitProcess(code);
}

void failRun(Frame& frame, std::string_view message) {
  frame.out.endOpenLine();
  frame.out.write("E r r o r -- ").write(message).endLine();
  endProgram(frame, frame.profile.errorExitCode);
}

void failUnreadableFile(Frame& frame) {
  if (platform::InputFile::descriptorsExhausted()) failNoDescriptorLeft(frame);
  failRun(frame,
          std::string("File \"").append(frame.state.currentPath).append("\" cannot be read!"));
}
