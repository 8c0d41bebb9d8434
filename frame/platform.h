// The operating-system services both programs need, behind one small interface.
// Each operating system has its own implementation file (platform-posix.cpp, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Records the command line and sets up the user break; onUserBreak runs when a break is noticed.
/// A break that the system ignored when the program started stays ignored.
void start(int argc, char** argv, void (*onUserBreak)());

/// The command tail: the text of the program's arguments, as one line.
std::string_view commandTail();

/// How a write of standard output ended.
enum class WriteStatus {
  done,         // every byte written
  pipeClosed,   // the reader of a pipe has gone
  failed,       // any other failure: a full device, an I/O error
  interrupted,  // stopped by a user break (a write that waits on a pipe returns at one)
};

/// Writes bytes to the standard output handle; stops at the first failure.
WriteStatus writeOutput(const char* data, std::size_t size);

/// The system's reason for the last failed write, as one line without a line end.
std::string writeFailureReason();

/// Writes text and the line end of this system to standard error; a failure is ignored.
void writeErrorLine(std::string_view text);

/// The line end of this system's own text files (LF on POSIX, CR LF on Windows).
std::string_view nativeLineEnd();

/// True for an argument that begins with `/` and still names a path on this system.
bool slashBeginsAPath(std::string_view argument);

/// Ends the process at once; the exit status keeps the low 8 bits of code.
[[noreturn]] void exitProcess(int code);

/// Runs the user-break action if a break has arrived; long loops call it between steps.
void pollUserBreak();

/// True once a user break has arrived, also while its action runs.
bool userBreakArrived();

/// True for a character that ends a directory part of a path on this system.
bool isDirectorySeparator(char c);

/// Search error codes, as the frame reports them.
inline constexpr int kSearchOk = 0;
inline constexpr int kDirectoryNotFound = 2;
inline constexpr int kNoMoreFiles = 18;

/// One directory search: the ordinary files that a filespec matches, in the order they are found.
class DirectorySearch {
 public:
  /// Starts the search for filespec; returns kSearchOk, kDirectoryNotFound or kNoMoreFiles.
  int findFirst(std::string_view filespec);
  /// Moves to the next match; returns kSearchOk or kNoMoreFiles.
  int findNext();
  /// The name of the file found by the last successful call, as the directory holds it.
  const std::string& foundName() const { return names_[next_ - 1]; }

 private:
  std::vector<std::string> names_;
  std::size_t next_ = 0;
};

/// A file opened for reading only.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { close(); }

  /// Opens path (the whole of it) for reading; false when it cannot be opened.
  bool open(const std::string& path);
  /// Reads up to size bytes in one request (for a regular file, fewer only at its end);
  /// 0 at the end of the file, -1 when reading fails.
  std::int64_t read(void* buffer, std::size_t size);
  /// Closes the file if it is open.
  void close();

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace platform
