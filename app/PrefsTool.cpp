/*
 * Runs one list, get or set command on the progress store of a data directory and turns the
 * outcome into an exit status. The public call that takes streams silences the console log, hands
 * the work to RunTool, then restores the console and passes on recorded log lines. RunTool checks
 * the whole command line before it opens the store, so a usage error never reaches the save data.
 * Values go to `out` and complaints to `err`, which keeps the output fit for a pipe.
 */
#include "app/PrefsTool.h"

#include <charconv>
#include <cstdio>
#include <iostream>

#include "backend/store/SqliteStore.h"
#include "engine/core/Log.h"

namespace bl {
namespace {

// These are the process exit statuses that PrefsToolUsage and the header spell out by hand, so a
// change here has to be made in both texts too.
constexpr int kOk = 0;
constexpr int kAbsent = 1;
constexpr int kUsage = 2;
constexpr int kStoreError = 3;

// A JSON string literal: readable, and it keeps text apart from numbers.
std::string Quote(std::string_view s) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, do not turn negative and pass the `<
  // 0x20` test; they are copied unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

// Leaves a key bare unless that would mislead: an empty key would be invisible, a leading quote
// would look like a quoted key, and a tab or newline would break the line that list prints. A
// quote further in, as in a"b, does no harm and stays bare.
std::string ShowKey(std::string_view key) {
  bool plain = !key.empty() && key.front() != '"';
  for (unsigned char c : key) plain = plain && c >= 0x20 && c != 0x7f;
  return plain ? std::string(key) : Quote(key);
}

// One line: the mistake, and where the full usage is.
int Usage(std::ostream& err, const std::string& problem) {
  err << "bayline prefs: " << problem << " (see bayline prefs --help)\n";
  return kUsage;
}

}  // namespace

const char* PrefsToolUsage() {
  return "usage: bayline prefs list\n"
         "       bayline prefs get KEY\n"
         "       bayline prefs set KEY VALUE [--string]\n"
         "\n"
         "Reads and changes the saved progress (progress.db in the data directory).\n"
         "  list                    every key with its value; text values in quotes\n"
         "  get KEY                 the value of KEY\n"
         "  set KEY VALUE           store VALUE, a whole number, under KEY\n"
         "  set KEY VALUE --string  store VALUE as text\n"
         "Exit status: 0 done, 1 KEY is absent, 2 usage error,\n"
         "3 the save data cannot be opened or saved.\n";
}

int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir) {
  return RunPrefsTool(args, dataDir, std::cout, std::cerr);
}

namespace {

int RunTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
            std::ostream& err) {
  if (args.empty()) return Usage(err, "a command is needed");
  const std::string& cmd = args[0];
  if (cmd == "--help" || cmd == "-h" || cmd == "help") {
    out << PrefsToolUsage();
    return kOk;
  }

  std::vector<std::string> words;
  bool asString = false;
  if (cmd == "set") {
    // Turns false at the first `--`, after which each argument is a plain word: `set -- --string
    // 5` stores the number 5 under the key `--string`.
    bool options = true;
    for (size_t i = 1; i < args.size(); ++i) {
      if (options && args[i] == "--") {
        options = false;
      } else if (options && args[i] == "--string") {
        asString = true;
      } else {
        words.push_back(args[i]);
      }
    }
  } else {
    // Only set has options, so `get --string` looks up a key of that name.
    words.assign(args.begin() + 1, args.end());
  }

  int32_t number = 0;
  if (cmd == "list") {
    if (!words.empty()) return Usage(err, "list takes no arguments");
  } else if (cmd == "get" || cmd == "set") {
    if (cmd == "get" && words.size() != 1) return Usage(err, "get needs one KEY");
    if (cmd == "set" && words.size() != 2) return Usage(err, "set needs KEY and VALUE");
    // The count checks above must come first: they guarantee that words[0] exists.
    if (words[0].empty()) return Usage(err, "KEY cannot be empty");  // no save holds one
    if (cmd == "set" && !asString) {
      const std::string& v = words[1];
      // from_chars accepts no leading space or plus sign and reports overflow in ec, so 2147483648
      // fails. It stops quietly at the first character that does not fit, so the end pointer is
      // compared as well to refuse `12x`.
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
      if (v.empty() || ec != std::errc() || p != v.data() + v.size()) {
        return Usage(err, "VALUE " + Quote(v) +
                              " is not a whole number from -2147483648 to 2147483647"
                              " (add --string to store it as text)");
      }
    }
  } else {
    return Usage(err, "unknown command " + Quote(cmd));
  }

  // Tested only after the command line, so help and usage errors work without a data directory.
  if (dataDir.empty()) {
    err << "bayline prefs: there is no data directory; use --data-dir DIR\n";
    return kStoreError;
  }
  auto store = SqliteStore::OpenInDataDir(dataDir);
  // A read-only folder still answers list and get.
  if (!store->persistent() && !(cmd != "set" && store->readCopy())) {
    err << "bayline prefs: cannot open the save data at " << store->path();
    if (!store->problem().empty()) err << " (" << store->problem() << ")";
    err << "\n";
    return kStoreError;
  }

  if (cmd == "list") {
    for (auto& e : store->All()) {
      out << ShowKey(e.key) << '\t'
          << (e.isString ? Quote(e.stringValue) : std::to_string(e.intValue)) << '\n';
    }
    return kOk;
  }
  if (cmd == "get") {
    const std::string& key = words[0];
    // The caller does not name a type: the number is looked up first, and the text only if there
    // is no number.
    if (auto i = store->FindInt(key)) {
      out << *i << '\n';
    } else if (auto s = store->FindString(key)) {
      out << *s << '\n';
    } else {
      err << "bayline prefs: no key " << Quote(key) << "\n";
      return kAbsent;
    }
    return kOk;
  }
  // `number` was parsed above under the same condition that picks TrySetInt here; with --string it
  // is still 0 and goes unused.
  bool saved =
      asString ? store->TrySetString(words[0], words[1]) : store->TrySetInt(words[0], number);
  if (!saved) {
    err << "bayline prefs: could not save " << Quote(words[0]) << " to " << store->path() << "\n";
    return kStoreError;
  }
  return kOk;
}

}  // namespace

int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir,
                 std::ostream& out, std::ostream& err) {
  // The store's own lines would say a failure a second time: the tool says it once, and
  // passes on what else the store had to say (a damaged file set aside).
  LogRecorder log;
  // The old setting is kept instead of assuming it was on, so a caller that had already silenced
  // the console finds it silent afterwards.
  const bool console = Log::ConsoleEnabled();
  Log::SetConsoleEnabled(false);
  const int code = RunTool(args, dataDir, out, err);
  Log::SetConsoleEnabled(console);
  // For kStoreError, RunTool has already written its own message, so the recorded lines are
  // dropped.
  if (code != kStoreError) {
    for (const std::string& line : log.lines()) err << line << "\n";
  }
  return code;
}

}  // namespace bl
