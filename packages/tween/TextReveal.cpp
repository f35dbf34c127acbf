/*
 * Blends two strings by character count: the byte offsets from CharStarts let RevealText cut both
 * only at character starts, the new text first and then the old text's characters from the same
 * position on.
 */
#include "packages/tween/TextReveal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace bl {
namespace {
// Byte offsets where each UTF-8 character starts, plus the end.
std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> at;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) at.push_back(i);
  }
  at.push_back(s.size());
  return at;
}
}  // namespace

std::string RevealText(std::string_view from, std::string_view to, float t) {
  t = std::clamp(t, 0.f, 1.f);
  if (t >= 1.f) return std::string(to);
  auto fromAt = CharStarts(from);
  auto toAt = CharStarts(to);
  size_t fromLen = fromAt.size() - 1, toLen = toAt.size() - 1;
  size_t typed = static_cast<size_t>(std::floor(static_cast<float>(toLen) * t));
  // From "abcd" to "xy" at 0.5, typed is 1 and shown is 3, so the result is "x" plus "bc".
  size_t shown = static_cast<size_t>(
      std::lround(static_cast<float>(fromLen) + (static_cast<float>(toLen) - fromLen) * t));
  shown = std::max(shown, typed);
  std::string out(to.substr(0, toAt[typed]));
  if (shown > typed && fromLen > typed) {
    size_t end = std::min(shown, fromLen);
    out.append(from.substr(fromAt[typed], fromAt[end] - fromAt[typed]));
  }
  return out;
}

}  // namespace bl
