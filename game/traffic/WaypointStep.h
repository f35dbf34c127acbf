#pragma once
#include <glm/glm.hpp>

namespace bl {

class Transform;

// One frame of walking: faces `target` (pitch included) and moves `speed` × `dt` along
// the new forward direction.
void StepTowards(Transform& t, const glm::vec3& target, float speed, float dt);

}  // namespace bl
