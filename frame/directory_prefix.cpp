/*
 * Scans back from the second-last character and cuts after the first separator met.
 */
#include "directory_prefix.h"

#include "platform.h"

std::string_view directoryPrefix(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 1;) {
    if (platform::isDirectorySeparator(path[i - 1])) return path.substr(0, i);
  }
  return {};
}
