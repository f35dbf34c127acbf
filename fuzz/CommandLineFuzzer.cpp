// Command lines of any words (the input split at NUL bytes): the launch options and the
// option table take them; a mistake must come back as one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/GameLaunch.h"
#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  bl::LaunchOptions launch;
  std::string launchError;
  bool launchOk = bl::TakeLaunchOptions(args, launch, launchError);
  bl::ParsedOptions parsed = bl::ParseOptions(args);
  // The program prints launch errors through OneLine; its own table's come back one line.
  if (parsed.error.find('\n') != std::string::npos) __builtin_trap();
  if (!launchOk && launchError.empty()) __builtin_trap();
  if (parsed.error.empty() && !parsed.help) {
    const bl::Options& o = parsed.options;
    if (o.frames < 0 || o.frames > bl::kMaxFrame || o.seconds < 0 || o.seconds > bl::kMaxSeconds) __builtin_trap();
    if (o.lastAtFrame() > bl::kMaxFrame) __builtin_trap();
  }
  return 0;
}
