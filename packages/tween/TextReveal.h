#pragma once
#include <string>
#include <string_view>

namespace bl {

// The text shown at share `t` (0 to 1) of a text tween from `from` to `to`: the first
// characters of the new text, typed over the old one. The shown length moves from the
// old length to the new, so at 0 it is `from` and at 1 exactly `to`. Counts UTF-8
// characters, never splitting one.
std::string RevealText(std::string_view from, std::string_view to, float t);

}  // namespace bl
