// The operating-system services both programs need, behind one small interface.
// Each operating system has its own implementation file (platform-posix.cpp, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Records the command line and sets up the user break; onUserBreak runs when a break is noticed.
/// A break that the system ignored when the program started stays ignored.
void start(int argc, char** argv, void (*onUserBreak)());

/// The program's arguments, its name left out, as the system hands them over: on POSIX systems
/// the elements of argv; on Windows the command line split by the C runtime's rule, in UTF-8.
const std::vector<std::string>& commandArguments();

/// How a write of standard output ended.
enum class WriteStatus {
  done,         // every byte written
  pipeClosed,   // the reader of a pipe has gone
  failed,       // any other failure: a full device, an I/O error
  interrupted,  // stopped by a user break (a write that waits on a pipe returns at one)
};

/// Writes bytes to the standard output handle; stops at the first failure.
WriteStatus writeOutput(const char* data, std::size_t size);

/// What standard output reaches, which sets how much of it may wait in the buffer.
enum class OutputKind {
  terminal,  // a person reads it line by line (a console on Windows)
  pipe,      // another program reads it as it comes (a pipe or a socket)
  file,      // a regular file, a device, or nothing that can be told
};

/// What the standard output handle is.
OutputKind outputKind();

/// The system's reason for the last failed write, as one line without a line end.
std::string writeFailureReason();

/// Writes text and the line end of this system to standard error; a failure is ignored.
void writeErrorLine(std::string_view text);

/// True when standard error is a terminal (a console on Windows), so that a person reads it.
bool errorIsTerminal();

/// The line end of this system's own text files (LF on POSIX, CR LF on Windows).
std::string_view nativeLineEnd();

/// True for an argument that begins with `/` and still names a path on this system.
bool slashBeginsAPath(std::string_view argument);

/// Ends the process at once; the exit status keeps the low 8 bits of code.
[[noreturn]] void exitProcess(int code);

/// Ends the process as a user break ends it: on POSIX systems by the default action of SIGINT,
/// so that the caller sees a death by the signal (and a shell stops its loop); on Windows with
/// exit code 255.
[[noreturn]] void endByUserBreak();

/// Runs the user-break action if a break has arrived; long loops call it between steps.
void pollUserBreak();

/// True once a user break has arrived, also while its action runs.
bool userBreakArrived();

/// True for a character that ends a directory part of a path on this system.
bool isDirectorySeparator(char c);

/// What a directory search answers.
enum class SearchResult {
  found,              // a matching file: found() is it
  noMoreFiles,        // nothing (more) matches
  directoryNotFound,  // the directory cannot be opened, or its listing fails part-way
  noDescriptorLeft,   // the system has no descriptor left for the directory, and the search
                      // keeps none it could give back
};

/// The directory of a search under way, as each system's search knows it.
struct SearchedDirectory;

/// A file for a program to read: the path that its reports show, and the way the system reaches
/// the file. A found file is reached through the directory of the search that found it, and
/// stays valid while that search runs.
class FoundFile {
 public:
  /// Standard input, which the reports name `-`.
  static FoundFile standardInput();
  /// The files found in directory, their paths beginning with prefix, the filespec's directory
  /// part as typed.
  FoundFile(const SearchedDirectory& directory, std::string_view prefix);
  /// Makes this the file name in the directory.
  void setName(std::string_view name);

  /// The prefix followed by the found name; `-` for standard input.
  const std::string& path() const { return path_; }
  /// The part of path after the prefix.
  std::string_view name() const { return std::string_view(path_).substr(nameAt_); }
  /// Where the search found the file; nullptr for standard input.
  const SearchedDirectory* directory() const { return directory_; }

 private:
  FoundFile();  // standard input
  std::string path_;
  std::size_t nameAt_ = 0;
  const SearchedDirectory* directory_ = nullptr;
};

/// The directories that the searches of one run have listed, so that each is listed once while
/// it stays unchanged and every later filespec in it costs only its own matches; Windows' own
/// search needs none of this.
class SearchCache {
 public:
  SearchCache();
  ~SearchCache();
  SearchCache(const SearchCache&) = delete;
  SearchCache& operator=(const SearchCache&) = delete;

  /// What each system's search keeps.
  struct Listings;
  Listings& listings() { return *listings_; }

 private:
  std::unique_ptr<Listings> listings_;
};

/// One directory search: the ordinary files that a filespec matches, one at a time, in byte order
/// of their names on POSIX systems and in the directory's own order on Windows.
class DirectorySearch {
 public:
  /// A search that keeps its listings in cache, which must outlive it.
  explicit DirectorySearch(SearchCache& cache);
  ~DirectorySearch();
  DirectorySearch(const DirectorySearch&) = delete;
  DirectorySearch& operator=(const DirectorySearch&) = delete;

  /// Starts the search for filespec; found when a file matches, which found() then is.
  SearchResult findFirst(std::string_view filespec);
  /// Moves to the next match: found, or noMoreFiles after the last one.
  SearchResult findNext();
  /// The file found last, its name as the directory holds it (in UTF-8 on Windows); valid until
  /// the next call of the search.
  const FoundFile& found() const;

 private:
  struct State;
  SearchCache& cache_;
  std::unique_ptr<State> state_;
};

/// A file opened for reading only.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() { close(); }

  /// Opens file for reading; false when it cannot be opened or holds no ordinary file (a
  /// directory, a FIFO, a device). A found file is opened relative to its search's directory, of
  /// any depth, and when the system has no descriptor left, the directories the search keeps open
  /// give theirs up. Standard input is read as it is, whatever it is, and stays open, so that
  /// its next opening reads on from where this one stopped.
  bool open(const FoundFile& file);
  /// Reads up to size bytes, fewer only at the end of the file: from a file in one request, from
  /// standard input in as many as it takes, and no byte more; 0 at the end, -1 when reading fails.
  std::int64_t read(void* buffer, std::size_t size);
  /// Reads up to size bytes, at least one unless at the end: from standard input only what one
  /// request gives, without waiting for more; from a file as read does.
  std::int64_t readSome(void* buffer, std::size_t size);
  /// Standard input only: keeps bytes read but not used, so that its next read, in this opening
  /// or a later one, takes them first, before anything more is read.
  void giveBack(const void* data, std::size_t size);
  /// Closes the file if it is open; standard input is only let go.
  void close();
  /// True when the last open failed only because the system had no descriptor left, and the
  /// search kept none it could give back; never on Windows, whose search keeps nothing.
  static bool descriptorsExhausted();

 private:
  // Standard input's request filled by as many reads as it takes, the kept bytes first.
  std::int64_t fillFromStandardInput(void* buffer, std::size_t size);

  std::intptr_t handle_ = -1;
  bool standardInput_ = false;
  bool ended_ = false;  // standard input has given its end in this opening
};

}  // namespace platform
