#include "game/guidance/DirArrowAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/MeshRenderer.h"

namespace bl {

void DirArrowAnimation::Reflect(Reflector& r) {
  // A wait of 0 would swap every frame: a strobe, not a blink.
  r.field("mats", mats).count("mats", mats.size(), Range::Between(2, 64));
  r.field("wait", wait, Range::Above(0, 60)).field("mat", mat, Range::Between(0, 1));
}

void DirArrowAnimation::Start() {
  renderer_ = gameObject()->GetComponent<MeshRenderer>();
  if (!renderer_ || mats.size() < 2) {
    Log::Format("DirArrowAnimation on {} needs a MeshRenderer and two materials",
                gameObject()->path());
    return;
  }
  StartCoroutine(Animate());
}

Routine DirArrowAnimation::Animate() {
  for (;;) {
    mat = mat == 1 ? 0 : mat + 1;
    // Read again each time, so the pace can be changed while it blinks.
    co_await Wait(wait);
    if (!renderer_ || mat < 0 || mat >= static_cast<int>(mats.size())) co_return;
    renderer_->material = mats[static_cast<size_t>(mat)];
  }
}

}  // namespace bl
