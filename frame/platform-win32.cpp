// The platform services on Windows: the console programs' raw command line and the standard
// output handle in binary.
#include <windows.h>

#include <string>

#include "platform.h"
#include "platform_shared.h"

namespace platform {
namespace {

volatile LONG breakPending = 0;
HANDLE outputHandle = INVALID_HANDLE_VALUE;
bool outputBroken = false;

// Runs on a thread of its own: the main thread notices the break at its next step; should it be
// stuck, the program ends from here all the same.
BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (InterlockedExchange(&breakPending, 1) != 0) ExitProcess(255);
  Sleep(2000);
  ExitProcess(255);
}

// The tail is what follows the program's name: a quoted name ends at its closing quote, any
// other at the first blank.
std::string_view skipProgramName(std::string_view line) {
  std::size_t at = 0;
  if (!line.empty() && line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    at = close == std::string_view::npos ? line.size() : close + 1;
  } else {
    while (at < line.size() && line[at] != ' ' && line[at] != '\t')
      ++at;
  }
  return line.substr(at);
}

}  // namespace

bool shared::userBreakArrived() {
  return breakPending != 0;
}

void start(int, char**, void (*onUserBreak)()) {
  const char* line = GetCommandLineA();
  shared::commandTailText = skipProgramName(line != nullptr ? line : "");
  shared::userBreakAction = onUserBreak;
  outputHandle = GetStdHandle(STD_OUTPUT_HANDLE);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

void writeOutput(const char* data, std::size_t size) {
  // WriteFile on the handle itself: no text-mode translation, so each line ends in CR LF only.
  while (size > 0 && !outputBroken && outputHandle != INVALID_HANDLE_VALUE &&
         outputHandle != nullptr) {
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(outputHandle, data, chunk, &written, nullptr) || written == 0) {
      outputBroken = true;
      break;
    }
    data += written;
    size -= written;
  }
}

void exitProcess(int code) {
  ExitProcess(static_cast<UINT>(code & 0xFF));
}

bool isDirectorySeparator(char c) {
  return c == '\\' || c == ':' || c == '/';
}

}  // namespace platform
