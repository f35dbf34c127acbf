// Input scripts of any bytes: parsed, and every frame that holds a step looked up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  bl::InputScript script;
  std::string error;
  if (bl::InputScript::Parse(text, script, error)) {
    for (const bl::ScriptStep& s : script.steps) {
      if (script.At(s.frame).empty()) __builtin_trap();  // a step the run would never play
    }
  } else if (error.empty() || error.find('\n') != std::string::npos) {
    __builtin_trap();  // a mistake is told in one line
  }
  return 0;
}
