// The parts of the platform services that are the same on every system.
#include "platform.h"

#include "platform_shared.h"
#include "platform_test_hooks.h"

namespace platform {

namespace shared {
std::vector<std::string> commandArgumentList;
void (*userBreakAction)() = nullptr;
bool openLackedDescriptor = false;

bool breakStopsWrites() {
  return userBreakArrived() && userBreakAction != nullptr;
}
}  // namespace shared

namespace test_hooks {
bool (*beforeDirectoryEntry)() = nullptr;
void (*beforeOpen)(const std::string& path) = nullptr;
int (*failCall)(Call call) = nullptr;
}  // namespace test_hooks

const std::vector<std::string>& commandArguments() {
  return shared::commandArgumentList;
}

void pollUserBreak() {
  if (shared::userBreakArrived() && shared::userBreakAction != nullptr) {
    void (*action)() = shared::userBreakAction;
    // Cleared before the call, so that breakStopsWrites turns false and the action can still write
    // out what is buffered; a poll made from inside the action finds nothing to run.
    shared::userBreakAction = nullptr;
    action();
  }
}

bool userBreakArrived() {
  return shared::userBreakArrived();
}

bool InputFile::lastOpenLackedDescriptor() {
  return shared::openLackedDescriptor;
}

FoundFile FoundFile::standardInput() {
  return FoundFile();
}

FoundFile::FoundFile() : path_(1, '-') {}

// Keeps only the address of directory, which must therefore stay alive while this object refers to
// it; name() is empty until setName is called.
FoundFile::FoundFile(const SearchedDirectory& directory, std::string_view prefix)
    : path_(prefix), nameAt_(prefix.size()), directory_(&directory) {}

void FoundFile::setName(std::string_view name) {
  path_.resize(nameAt_);
  path_.append(name);
}

}  // namespace platform
