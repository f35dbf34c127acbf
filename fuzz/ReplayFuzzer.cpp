// Replay files of any bytes. The first byte picks what the rest is: 0 a whole file, else a
// body that is packed first, so that the reader behind the compression is reached too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string bytes = data[0] == 0 ? std::string(rest) : bl::Replay::Pack(rest);
  bl::Replay replay;
  std::string error;
  if (!bl::Replay::Decode(bytes, replay, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();  // one line
    return 0;
  }
  // What was read is written back as it was read.
  const std::string again = replay.Encode();
  bl::Replay second;
  if (!bl::Replay::Decode(again, second, error) || second.Encode() != again) __builtin_trap();
  return 0;
}
