#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace bl {

// Why `url` may not be handed to the system opener, or nothing when it is a well-formed
// http or https link: scheme http or https (any case), "//" and a host, and only the
// characters a URI may hold (printable ASCII without space, quotes, <>\^`{|}, and % only
// as a %XX escape).
std::optional<std::string> WebLinkProblem(std::string_view url);

// `text` fit for one log line: control and non-ASCII bytes as \xNN, cut at `max` bytes.
std::string LogSafe(std::string_view text, size_t max = 200);

}  // namespace bl
