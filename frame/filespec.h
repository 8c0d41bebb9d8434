// Filespec expansion: a path whose last part may hold `*` and `?`, turned into files.
#pragma once

#include <string_view>

#include "platform.h"

/// Receives the files of an expansion, one at a time.
class FoundFileHandler {
 public:
  /// Handles file, whose path is the filespec's directory prefix as typed, then the found name;
  /// file is valid until the call returns.
  virtual void handleFile(const platform::FoundFile& file) = 0;

 protected:
  ~FoundFileHandler() = default;
};

/// What an expansion came to.
enum class ExpansionResult { filesHandled, noMatchingFile, directoryNotFound, noDescriptorLeft };

/// Hands every file that filespec matches to handler, in search order, the search keeping its
/// listings in cache; when the search fails, handles nothing and says why. The filespec `-` is
/// standard input.
ExpansionResult expandFilespec(std::string_view filespec, platform::SearchCache& cache,
                               FoundFileHandler& handler);
