#include "filespec.h"

ExpansionResult expandFilespec(std::string_view filespec, platform::SearchCache& cache,
                               FoundFileHandler& handler) {
  platform::DirectorySearch search(cache);
  platform::SearchResult result = search.findFirst(filespec);
  if (result == platform::SearchResult::directoryNotFound) {
    return ExpansionResult::directoryNotFound;
  }
  if (result == platform::SearchResult::noMoreFiles) return ExpansionResult::noMatchingFile;
  while (result == platform::SearchResult::found) {
    handler.handleFile(search.found());
    result = search.findNext();
  }
  return ExpansionResult::filesHandled;
}
