// The platform services on Windows: the console programs' command line, split as the C runtime
// splits it, and the standard output handle: in binary, or in UTF-16 when it is a console.
#include <windows.h>

#include <string>

#include "command_line.h"
#include "platform.h"
#include "platform_shared.h"
#include "utf8_to_utf16.h"
#include "wide_text-win32.h"

namespace platform {
namespace {

using wide_text::narrow;

volatile LONG breakPending = 0;
HANDLE outputHandle = INVALID_HANDLE_VALUE;
DWORD lastWriteError = 0;
// A console shows UTF-16 whatever its code page; a file or a pipe gets the bytes themselves.
bool outputIsConsole = false;
Utf8ToUtf16 consoleText;

// Runs on a thread of its own: the main thread notices the break at its next step; should it be
// stuck, the program ends from here all the same.
BOOL WINAPI onConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  if (InterlockedExchange(&breakPending, 1) != 0) ExitProcess(255);
  Sleep(2000);
  ExitProcess(255);
}

bool usable(HANDLE handle) {
  return handle != INVALID_HANDLE_VALUE && handle != nullptr;
}

WriteStatus writeToConsole(const char* data, std::size_t size) {
  std::u16string text;
  consoleText.convert(std::string_view(data, size), text);
  // A console takes a bounded piece at a time; a pair of surrogates stays in one piece.
  constexpr std::size_t kPiece = 8192;
  std::size_t at = 0;
  while (at < text.size()) {
    if (shared::breakStopsWrites()) return WriteStatus::interrupted;
    std::size_t piece = text.size() - at < kPiece ? text.size() - at : kPiece;
    if (at + piece < text.size() && text[at + piece - 1] >= 0xD800 && text[at + piece - 1] < 0xDC00)
      --piece;
    const std::wstring wide(text.begin() + static_cast<std::ptrdiff_t>(at),
                            text.begin() + static_cast<std::ptrdiff_t>(at + piece));
    DWORD written = 0;
    if (!WriteConsoleW(outputHandle, wide.data(), static_cast<DWORD>(piece), &written, nullptr)) {
      lastWriteError = GetLastError();
      return WriteStatus::failed;
    }
    if (written == 0) {
      lastWriteError = ERROR_WRITE_FAULT;
      return WriteStatus::failed;
    }
    at += written;
  }
  return WriteStatus::done;
}

}  // namespace

bool shared::userBreakArrived() {
  return breakPending != 0;
}

void start(int, char**, void (*onUserBreak)()) {
  const wchar_t* line = GetCommandLineW();
  shared::commandArgumentList = splitCommandLine(line != nullptr ? narrow(line) : std::string());
  shared::userBreakAction = onUserBreak;
  outputHandle = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  outputIsConsole = usable(outputHandle) && GetConsoleMode(outputHandle, &mode);
  SetConsoleCtrlHandler(onConsoleControl, TRUE);
}

WriteStatus writeOutput(const char* data, std::size_t size) {
  if (outputIsConsole) return writeToConsole(data, size);
  // WriteFile on the handle itself: no text-mode translation, so each line ends in CR LF only.
  while (size > 0) {
    if (shared::breakStopsWrites()) return WriteStatus::interrupted;
    if (!usable(outputHandle)) {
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
  if (outputIsConsole) return OutputKind::terminal;
  if (!usable(outputHandle)) return OutputKind::file;
  switch (GetFileType(outputHandle)) {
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
  DWORD mode = 0;
  // A console shows UTF-16 whatever its code page, as on standard output.
  if (GetConsoleMode(errors, &mode)) {
    const std::wstring wide = wide_text::widen(line);
    WriteConsoleW(errors, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  WriteFile(errors, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

bool errorIsTerminal() {
  const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  return usable(errors) && GetConsoleMode(errors, &mode);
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
