#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace bl {

// `bayline prefs list | get KEY | set KEY VALUE [--string]`: reads and writes the progress
// store of `dataDir`, the same file the game plays on (safe while the game runs).
// `args` are the words after "prefs", global options such as --data-dir already removed.
//
// list  prints every key in byte order as KEY<TAB>VALUE, text values JSON-quoted (so
//       "5" and 5 differ); a key with control characters or a leading quote is quoted too.
// get   prints the value as stored, text unquoted.
// set   stores VALUE as a 32-bit whole number, or as text with --string (anywhere after
//       set; "--" ends the options, for a key or value that starts with "--").
//
// Exit status: 0 done; 1 the key of get is absent; 2 usage error (message on `err`);
// 3 the save data cannot be opened or the value could not be saved.
int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir);
int RunPrefsTool(const std::vector<std::string>& args, const std::string& dataDir,
                 std::ostream& out, std::ostream& err);

// The help text, for `bayline prefs --help` and `bayline --help`.
const char* PrefsToolUsage();

}  // namespace bl
