/*
 * Refuses a content name with a message for the first fault found: length first, then single
 * bytes, then the parts between slashes.
 */
#include "engine/scene/ContentName.h"

#include <fmt/format.h>

namespace bl {

std::string CheckContentName(std::string_view name) {
  if (name.empty()) return "a name cannot be empty";
  if (name.size() > kMaxContentNameBytes) {
    return fmt::format("a name of {} bytes is too long (limit {})", name.size(), kMaxContentNameBytes);
  }
  if (name.front() == '/') return "a name cannot start with '/'";
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7f) return "a name cannot hold control characters";
    if (c == '\\') return "a name cannot hold '\\'";
  }
  size_t start = 0;
  // start may equal the size, so that a trailing slash is seen: in "cars/" the slash is at 4,
  // start becomes 5, and the part there is empty.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (part.empty()) return "a name cannot hold an empty part ('//' or a trailing '/')";
    if (part == "." || part == "..") return fmt::format("a name cannot hold a '{}' part", part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return {};
}

}  // namespace bl
