// What the platform implementations of every system share; included by them alone.
#pragma once

// The frame library and its tests define this; a program that reaches for the header by its
// folder fails to build all the same.
#if !defined(FRAME_PLATFORM_PARTS)
#error "the platform parts serve the frame's own files alone"
#endif

#include <cstddef>
#include <cstdint>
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
/// Set by each InputFile::open: true when it failed for the lack of a descriptor.
extern bool descriptorsExhausted;
/// Bytes of standard input read but given back, which its next read takes first.
extern std::string standardInputKept;
/// Moves up to size of the kept bytes into buffer; gives how many.
std::size_t takeKeptInput(void* buffer, std::size_t size);
/// One read of standard input, at handle: what it has, waiting only while it has nothing; 0 at
/// its end, -1 when reading fails. Each system has its own.
std::int64_t readStandardInputOnce(std::intptr_t handle, void* buffer, std::size_t size);

}  // namespace platform::shared
