// The parts of the platform services that are the same on every system.
#include "platform.h"

#include "platform_shared.h"

namespace platform {

namespace shared {
std::string commandTailText;
void (*userBreakAction)() = nullptr;

bool breakStopsWrites() {
  return userBreakArrived() && userBreakAction != nullptr;
}
}  // namespace shared

std::string_view commandTail() {
  return shared::commandTailText;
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

int DirectorySearch::findNext() {
  if (next_ >= names_.size()) return kNoMoreFiles;
  ++next_;
  return kSearchOk;
}

}  // namespace platform
