#pragma once
#include <cstdint>

namespace bl {

// Hands freed heap back to the system a little after each scene change. Loading a scene
// and the driver's first shader compiles for it allocate and free many megabytes; the
// allocator keeps what was freed mapped, so without this the game stays as big as its
// busiest load. The parsed prefabs the load used go at the same time.
class MemoryTrim {
 public:
  // Made before any thread starts: sets the allocator to one arena for every thread. With
  // an arena per thread the driver's worker threads and the picture makers each keep
  // their own partly used heap, about 3 MB more in a level for no speed we can measure.
  MemoryTrim();

  // Frames drawn after a scene change before the trim: its shaders are compiled by then.
  static constexpr int64_t kFramesAfterLoad = 60;

  // Once a frame, with the active scene's handle; true on the frame it trims.
  bool AfterFrame(int sceneHandle);

 private:
  int handle_ = 0;
  int64_t framesSince_ = -1;  // -1: trimmed since the last change
};

}  // namespace bl
