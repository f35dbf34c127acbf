/*
 * Checks a link in one pass over its characters and then by its parts: scheme, "//", authority,
 * host. The first rule broken gives the reason as text; nullopt means none was. Characters come
 * first, so the later steps, and the scheme quoted in a message, deal only with printable ASCII.
 * LogSafe stands apart and makes text printable.
 */
#include "services/WebLink.h"

#include <cctype>
#include <cstdio>

namespace bl {
namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsUriChar(unsigned char c) {
  if (c <= 0x20 || c >= 0x7f) return false;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::optional<std::string> WebLinkProblem(std::string_view url) {
  if (url.empty()) return "the link is empty";
  for (size_t i = 0; i < url.size(); ++i) {
    auto c = static_cast<unsigned char>(url[i]);
    if (!IsUriChar(c)) return "the link holds a character a link may not hold";
    if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) {
      return "the link holds a broken %-escape";
    }
  }

  size_t colon = url.find(':');
  bool schemeOk = colon != std::string_view::npos && colon > 0 && IsAlpha(url[0]);
  for (size_t i = 1; schemeOk && i < colon; ++i) {
    char c = url[i];
    schemeOk = IsAlpha(c) || IsDigit(c) || c == '+' || c == '-' || c == '.';
  }
  if (!schemeOk) return "the link has no scheme";
  std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") {
    return "only http and https links are opened, not " + scheme;
  }

  std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "the link has no host";
  // With no "/", "?" or "#", npos - 2 is still larger than the text, so substr takes the rest.
  std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  if (size_t at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  std::string_view host = authority;
  if (!host.empty() && host.front() == '[') {
    // Without a "]", npos + 1 wraps to 0 and the host comes out empty, which is refused below.
    host = host.substr(0, host.find(']') + 1);
  } else if (size_t port = host.find(':'); port != std::string_view::npos) {
    host = host.substr(0, port);
  }
  if (host.empty()) return "the link has no host";
  return std::nullopt;
}

std::string LogSafe(std::string_view text, size_t max) {
  std::string out;
  // `max` counts input bytes; an escaped byte takes four in the output.
  for (size_t i = 0; i < text.size() && i < max; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (text.size() > max) out += "...";
  return out;
}

}  // namespace bl
