#include "app/MemoryTrim.h"

#include "engine/scene/SceneLoader.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bl {

MemoryTrim::MemoryTrim() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

bool MemoryTrim::AfterFrame(int sceneHandle) {
  if (sceneHandle != handle_) {
    handle_ = sceneHandle;
    framesSince_ = 0;
  }
  if (framesSince_ < 0 || ++framesSince_ < kFramesAfterLoad) return false;
  framesSince_ = -1;
  // The scene is built: its prefab documents are not needed until the next load (a prefab
  // made during play reads its own small file again).
  SceneLoader::ClearPrefabCache();
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  return true;
}

}  // namespace bl
