/*
 * Turns one filespec into handler calls, a single one for standard input or one per file that the
 * directory search finds, with the first search result deciding between a failure value and the
 * loop.
 */
#include "filespec.h"

ExpansionResult expandFilespec(std::string_view filespec, platform::SearchCache& cache,
                               FoundFileHandler& handler) {
  // As other tools take it: a file named `-` is reached as `./-`.
  if (filespec == "-") {
    handler.handleFile(platform::FoundFile::standardInput());
    return ExpansionResult::filesHandled;
  }
  platform::DirectorySearch search(cache);
  platform::SearchResult result = search.findFirst(filespec);
  if (result == platform::SearchResult::directoryNotFound) {
    return ExpansionResult::directoryNotFound;
  }
  if (result == platform::SearchResult::noDescriptorLeft) return ExpansionResult::noDescriptorLeft;
  if (result == platform::SearchResult::noMoreFiles) return ExpansionResult::noMatchingFile;
  // Whatever ends the loop, the files already handed over make the outcome filesHandled.
  while (result == platform::SearchResult::found) {
    handler.handleFile(search.found());
    result = search.findNext();
  }
  return ExpansionResult::filesHandled;
}
