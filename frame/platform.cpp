// The parts of the platform services that are the same on every system.
#include "platform.h"

#include <algorithm>
#include <cstring>

#include "platform_shared.h"
#include "platform_test_hooks.h"

namespace platform {

namespace shared {
std::vector<std::string> commandArgumentList;
void (*userBreakAction)() = nullptr;
bool openLackedDescriptor = false;
std::string standardInputKept;

std::size_t takeKeptInput(void* buffer, std::size_t size) {
  const std::size_t taken = std::min(size, standardInputKept.size());
  std::memcpy(buffer, standardInputKept.data(), taken);
  standardInputKept.erase(0, taken);
  return taken;
}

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
    shared::userBreakAction = nullptr;
    action();
  }
}

bool userBreakArrived() {
  return shared::userBreakArrived();
}

void InputFile::giveBack(const void* data, std::size_t size) {
  if (!standardInput_ || size == 0) return;
  shared::standardInputKept.insert(0, static_cast<const char*>(data), size);
}

bool InputFile::lastOpenLackedDescriptor() {
  return shared::openLackedDescriptor;
}

FoundFile FoundFile::standardInput() {
  return FoundFile();
}

FoundFile::FoundFile() : path_(1, '-') {}

FoundFile::FoundFile(const SearchedDirectory& directory, std::string_view prefix)
    : path_(prefix), nameAt_(prefix.size()), directory_(&directory) {}

void FoundFile::setName(std::string_view name) {
  path_.resize(nameAt_);
  path_.append(name);
}

}  // namespace platform
