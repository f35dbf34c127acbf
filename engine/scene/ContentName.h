#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace bl {

// Names that content uses to reach other content files (prefabs, clips, scenes of the build
// list): relative paths of plain parts under their folder of content/. They never climb out
// ("..") or start from the root, and hold no backslash or control character.
inline constexpr size_t kMaxContentNameBytes = 200;

// "" when `name` is a good content name, else what is wrong with it (one line).
std::string CheckContentName(std::string_view name);

}  // namespace bl
