/*
 * Tweens the prop's scale to one over half a second, starting at once, running past full size and
 * then settling back.
 */
#include "game/guidance/zigzagPropsCreationAnimation.h"

#include "packages/tween/Tween.h"

namespace bl {

void zigzagPropsCreationAnimation::Start() {
  Tween::ScaleTo(gameObject(), {.scale = glm::vec3(1.f),
                                .time = kSeconds,
                                .delay = 0,
                                .easetype = Ease::OutBack,
                                .looptype = LoopType::none});
}

}  // namespace bl
