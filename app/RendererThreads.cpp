/*
 * Settles the software renderer's thread count: Choose decides from plain values, Apply feeds it
 * this machine's and exports the result, and Describe words it for a message.
 */
#include "app/RendererThreads.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <fmt/format.h>

namespace bl {

RendererThreads RendererThreads::Choose(unsigned cores, const char* playerValue) {
  if (playerValue && *playerValue) {
    int n = 0;
    const char* end = playerValue + std::strlen(playerValue);
    auto [at, ec] = std::from_chars(playerValue, end, n);
    // The whole text must be a number, so `4x` and `-1` fall through to the game's choice, while 0
    // is accepted.
    if (ec == std::errc() && at == end && n >= 0) return {n, true};
  }
  // hardware_concurrency returns 0 when the count is unknown; the clamp makes that 1.
  return {static_cast<int>(std::clamp(cores, 1u, 2u)), false};
}

RendererThreads RendererThreads::Apply() {
  RendererThreads t = Choose(std::thread::hardware_concurrency(), std::getenv("LP_NUM_THREADS"));
  if (!t.chosenByPlayer) setenv("LP_NUM_THREADS", std::to_string(t.count).c_str(), 1);
  return t;
}

std::string RendererThreads::Describe() const {
  return fmt::format("software renderer threads {} ({})", count, chosenByPlayer ? "LP_NUM_THREADS" : "chosen by the game");
}

}  // namespace bl
