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
DWORD lastWriteError = 0;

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

WriteStatus writeOutput(const char* data, std::size_t size) {
  // WriteFile on the handle itself: no text-mode translation, so each line ends in CR LF only.
  while (size > 0) {
    if (shared::breakStopsWrites()) return WriteStatus::interrupted;
    if (outputHandle == INVALID_HANDLE_VALUE || outputHandle == nullptr) {
      lastWriteError = ERROR_INVALID_HANDLE;
      return WriteStatus::failed;
    }
    const DWORD chunk = size > 0x10000000 ? 0x10000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(outputHandle, data, chunk, &written, nullptr)) {
      const DWORD error = GetLastError();
      // Wine reports a pipe whose reader has gone as not connected.
      if (error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE ||
          error == ERROR_PIPE_NOT_CONNECTED) {
        return WriteStatus::pipeClosed;
      }
      lastWriteError = error;
      return WriteStatus::failed;
    }
    if (written == 0) {
      lastWriteError = ERROR_WRITE_FAULT;
      return WriteStatus::failed;
    }
    data += written;
    size -= written;
  }
  return WriteStatus::done;
}

// A console is read by a person; NUL and the other character devices are written like files.
OutputKind outputKind() {
  if (outputHandle == INVALID_HANDLE_VALUE || outputHandle == nullptr) return OutputKind::file;
  DWORD mode = 0;
  switch (GetFileType(outputHandle)) {
    case FILE_TYPE_CHAR:
      return GetConsoleMode(outputHandle, &mode) ? OutputKind::terminal : OutputKind::file;
    case FILE_TYPE_PIPE:
      return OutputKind::pipe;
    default:
      return OutputKind::file;
  }
}

std::string writeFailureReason() {
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                lastWriteError, 0, text, sizeof text, nullptr);
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n'))
    --length;
  if (length == 0) return "error " + std::to_string(lastWriteError);
  return std::string(text, length);
}

void writeErrorLine(std::string_view text) {
  const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  if (errors == INVALID_HANDLE_VALUE || errors == nullptr) return;
  std::string line(text);
  line.append(nativeLineEnd());
  DWORD written = 0;
  WriteFile(errors, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string_view nativeLineEnd() {
  return "\r\n";
}

// Absolute paths here begin with a drive or `\`: every argument that begins with `/` is a switch.
bool slashBeginsAPath(std::string_view) {
  return false;
}

void exitProcess(int code) {
  ExitProcess(static_cast<UINT>(code & 0xFF));
}

void endByUserBreak() {
  ExitProcess(255);
}

bool isDirectorySeparator(char c) {
  return c == '\\' || c == ':' || c == '/';
}

}  // namespace platform
