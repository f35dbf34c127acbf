/*
 * Turns each message into a single escaped line, then passes it to stderr, unless the console is
 * off, and to the registered sinks in token order. The sinks, the token counter and the console
 * flag share one function-local static, so logging already works while other statics are being
 * built. LogRecorder is such a sink, tied to the lifetime of its object.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace bl {
namespace {
struct LogState {
  std::map<int, Log::Sink> sinks;
  int next = 1;
  bool console = true;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += ' ';
    } else if (u < 0x20 || u == 0x7f) {
      // Byte 0x1b becomes the four characters \x1b. Bytes from 0x80 up fall through unchanged, so
      // UTF-8 text survives.
      out += fmt::format("\\x{:02x}", u);
    } else {
      out += c;
    }
  }
  return out;
}

void Log::Write(std::string_view text) {
  // A log line is one line whatever it quotes (a file name, another library's message).
  const std::string line = OneLine(text);
  auto& s = State();
  if (s.console) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  }
  for (auto& [token, sink] : s.sinks) sink(line);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  int token = s.next++;
  s.sinks.emplace(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) { State().sinks.erase(token); }

void Log::SetConsoleEnabled(bool on) { State().console = on; }
bool Log::ConsoleEnabled() { return State().console; }

LogRecorder::LogRecorder() {
  // The sink captures this, so the destructor has to remove it before lines_ goes.
  token_ = Log::AddSink([this](std::string_view l) { lines_.emplace_back(l); });
}
LogRecorder::~LogRecorder() { Log::RemoveSink(token_); }

bool LogRecorder::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

}  // namespace bl
