// exact_launch PROGRAM LINE: starts PROGRAM with LINE as its whole command line, exactly as
// given, program name included, and ends with its exit code; the program writes to this one's
// standard handles. The end-to-end tables use it under Wine to give a program a raw command line
// that no caller's own quoting could produce.
#include <windows.h>

#include <cwchar>
#include <vector>

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 125;
  // CreateProcessW may write into the line it is given.
  std::vector<wchar_t> line(argv[2], argv[2] + std::wcslen(argv[2]) + 1);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &started)) {
    return 126;
  }
  CloseHandle(started.hThread);
  DWORD code = 127;
  if (WaitForSingleObject(started.hProcess, INFINITE) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(started.hProcess, &code)) {
    code = 127;
  }
  CloseHandle(started.hProcess);
  return static_cast<int>(code);
}
