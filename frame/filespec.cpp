#include "filespec.h"

#include <string>

#include "platform.h"
#include "program_frame.h"

std::string_view directoryPrefix(std::string_view filespec) {
  for (std::size_t i = filespec.size(); i-- > 1;) {
    if (platform::isDirectorySeparator(filespec[i - 1])) return filespec.substr(0, i);
  }
  return {};
}

void expandFilespec(Frame& frame) {
  const std::string_view filespec = frame.arguments.argumentAt(frame.state.argIndex);
  platform::DirectorySearch search;
  int code = search.findFirst(filespec);
  if (code == platform::kDirectoryNotFound) failRun(frame, "Directory not found!");
  if (code == platform::kNoMoreFiles) {
    failRun(frame, std::string("File \"").append(filespec).append("\" not found!"));
  }
  if (code != platform::kSearchOk) endProgram(frame, frame.profile.errorExitCode);
  const std::string_view prefix = directoryPrefix(filespec);
  while (code == platform::kSearchOk) {
    frame.state.currentPath.assign(prefix).append(search.foundName());
    frame.profile.hooks.processFile(frame);
    code = search.findNext();
  }
}
