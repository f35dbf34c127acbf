#pragma once
#include <string>

namespace bl {

// Where saves and the analytics log live.
struct DataDir {
  std::string path;   // absolute; empty when no place could be found
  std::string error;  // empty when the directory exists and is writable
  bool readOnly = false;  // it exists but cannot be written: saves are read, not written
  bool ok() const { return error.empty(); }
  // Where to read saves from: the directory when it exists, writable or not.
  std::string readablePath() const { return ok() || readOnly ? path : std::string(); }
};

// The data directory: `dataDirOption` (from --data-dir DIR) when not empty, else
// $XDG_DATA_HOME/bayline (only an absolute value counts), else ~/.local/share/bayline.
// Missing directories are created, private to the user (0700). A failure is logged once
// and returned; the game then plays without saving.
DataDir ResolveDataDir(const std::string& dataDirOption = "");

}  // namespace bl
