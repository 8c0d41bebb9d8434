// Places where a test can step into the platform services, to make the system fail or a file
// change at an exact moment. Both are unset in the programs.
#pragma once

#include <string>

namespace platform::test_hooks {

/// Runs before each directory entry is read; false makes that read fail as a failing disk would.
extern bool (*beforeDirectoryEntry)();
/// Runs just before a file is opened, with the path given to InputFile::open.
extern void (*beforeOpen)(const std::string& path);

}  // namespace platform::test_hooks
