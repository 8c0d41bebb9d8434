// Places where a test can step into the platform services, to make the system fail or a file
// change at an exact moment. All are unset in the programs.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_PLATFORM_PARTS)
#error "the platform parts serve the frame's own files alone"
#endif

#include <string>

namespace platform::test_hooks {

/// Runs before each directory entry is read; false makes that read fail as a failing disk would.
extern bool (*beforeDirectoryEntry)();
/// Runs just before a file is opened, with the path of the file given to InputFile::open.
extern void (*beforeOpen)(const std::string& path);

/// The system calls of the search that a test can make fail.
enum class Call {
  readDirectory,  // the read of a directory's next entries
  fileStatus,     // fstat or fstatat
};
/// Runs before each such call on POSIX systems; a nonzero result is the errno the call then fails
/// with, without being made, as when a signal interrupts it.
extern int (*failCall)(Call call);

}  // namespace platform::test_hooks
