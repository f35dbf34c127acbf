#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace bl {

// `text` with line breaks and other control characters written as escapes ("\\n"), so that
// a message quoting outside text stays one line.
std::string OneLine(std::string_view text);

// Plain log lines, one line each (see OneLine). Every line goes to each sink; the default sink prints to stderr.
// Tests add a recording sink to assert on exact lines.
class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  static void Write(std::string_view line);
  template <class... A>
  static void Format(fmt::format_string<A...> f, A&&... args) {
    Write(fmt::format(f, std::forward<A>(args)...));
  }

  // Returns a token for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int token);
  // Silences the stderr sink (headless tests keep their output readable).
  static void SetConsoleEnabled(bool on);
  static bool ConsoleEnabled();
};

// Records log lines for the lifetime of the object.
class LogRecorder {
 public:
  LogRecorder();
  ~LogRecorder();
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int token_;
};

}  // namespace bl
