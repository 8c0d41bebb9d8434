// What the platform implementations of every system share; included by them alone.
#pragma once

#include <string>
#include <vector>

namespace platform::shared {

/// The program's arguments, as start() found them.
extern std::vector<std::string> commandArgumentList;
/// What a noticed user break runs; cleared when it starts running.
extern void (*userBreakAction)();
/// True once a user break has arrived: each system keeps its own flag.
bool userBreakArrived();
/// True when a break has arrived and its action has not begun: writes stop then, and only the
/// action's own push of what is buffered writes on.
bool breakStopsWrites();

}  // namespace platform::shared
