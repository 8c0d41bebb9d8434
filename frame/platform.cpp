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
bool descriptorsExhausted = false;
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
    // Cleared before the call, so that breakStopsWrites turns false and the action can still write
    // out what is buffered; a poll made from inside the action finds nothing to run.
    shared::userBreakAction = nullptr;
    action();
  }
}

bool userBreakArrived() {
  return shared::userBreakArrived();
}

// A pipe or a terminal gives what it has: the request is filled by as many reads as it takes,
// and no byte beyond it is taken, so that the next opening reads on from there. Once the end is
// read, a terminal is not asked again in this opening.
std::int64_t InputFile::fillFromStandardInput(void* buffer, std::size_t size) {
  std::size_t got = shared::takeKeptInput(buffer, size);
  while (got < size && !ended_) {
    const std::int64_t part =
        shared::readStandardInputOnce(handle_, static_cast<char*>(buffer) + got, size - got);
    if (part < 0) return -1;
    if (part == 0) ended_ = true;
    got += static_cast<std::size_t>(part);
  }
  return static_cast<std::int64_t>(got);
}

std::int64_t InputFile::readSome(void* buffer, std::size_t size) {
  if (!standardInput_) return read(buffer, size);
  const std::size_t kept = shared::takeKeptInput(buffer, size);
  if (kept > 0 || size == 0) return static_cast<std::int64_t>(kept);
  if (ended_) return 0;
  const std::int64_t got = shared::readStandardInputOnce(handle_, buffer, size);
  if (got == 0) ended_ = true;
  return got;
}

void InputFile::giveBack(const void* data, std::size_t size) {
  if (!standardInput_ || size == 0) return;
  shared::standardInputKept.insert(0, static_cast<const char*>(data), size);
}

bool InputFile::descriptorsExhausted() {
  return shared::descriptorsExhausted;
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
