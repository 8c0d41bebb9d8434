// What the platform implementations of every system share; included by them alone.
#pragma once

#include <string>

namespace platform::shared {

/// The command tail, as start() found it.
extern std::string commandTailText;
/// What a noticed user break runs; cleared when it starts running.
extern void (*userBreakAction)();
/// True once a user break has arrived: each system keeps its own flag.
bool userBreakArrived();
/// True when a break has arrived and its action has not begun: writes stop then, and only the
/// action's own push of what is buffered writes on.
bool breakStopsWrites();

}  // namespace platform::shared
