#pragma once
#include <string>

namespace bl {

// The software renderer's (Mesa llvmpipe's) thread count. Left to itself it starts one
// thread per core, and on a machine with many cores the threads cost more in waking and
// handing over than they draw: two hold 60 frames a second at about 0.6 of the CPU that
// fifteen take, and one is too few for a level. So the game asks for two (one on a
// one-core machine) unless the player set LP_NUM_THREADS; a GPU driver ignores it.
struct RendererThreads {
  int count = 0;
  bool chosenByPlayer = false;

  // What to use with `cores` cores and the player's LP_NUM_THREADS (null when unset).
  static RendererThreads Choose(unsigned cores, const char* playerValue);
  // Chooses for this machine and sets LP_NUM_THREADS if the player did not; call before any
  // thread starts (the environment is not safe to change beside other threads) and before
  // the GL context is made.
  static RendererThreads Apply();
  std::string Describe() const;
};

}  // namespace bl
