#include "app/MemoryTrim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bl {

bool MemoryTrim::AfterFrame(int sceneHandle) {
  if (sceneHandle != handle_) {
    handle_ = sceneHandle;
    framesSince_ = 0;
  }
  if (framesSince_ < 0 || ++framesSince_ < kFramesAfterLoad) return false;
  framesSince_ = -1;
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return true;
}

}  // namespace bl
