#include "filespec.h"

#include "directory_prefix.h"

ExpansionResult expandFilespec(std::string_view filespec, platform::SearchCache& cache,
                               FoundFileHandler& handler) {
  platform::DirectorySearch search(cache);
  platform::SearchResult result = search.findFirst(filespec);
  if (result == platform::SearchResult::directoryNotFound) {
    return ExpansionResult::directoryNotFound;
  }
  if (result == platform::SearchResult::noMoreFiles) return ExpansionResult::noMatchingFile;
  std::string path(directoryPrefix(filespec));
  const std::size_t prefixLength = path.size();
  while (result == platform::SearchResult::found) {
    path.resize(prefixLength);
    path.append(search.foundName());
    handler.handleFile(path);
    result = search.findNext();
  }
  return ExpansionResult::filesHandled;
}
