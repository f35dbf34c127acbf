/*
 * Widens a box trigger once, at Start, to cover the asphalt that LevelInfo measures on both sides
 * of it. Without a box, a parent level or asphalt under the box's centre, nothing changes.
 */
#include "game/levels/RoadSpan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/BoxCollider.h"
#include "game/levels/LevelInfo.h"

namespace bl {

void RoadSpan::Reflect(Reflector& r) { r.field("margin", margin, Range::Between(0, 20)); }

void RoadSpan::Start() {
  auto* box = gameObject()->GetComponent<BoxCollider>();
  const LevelInfo* level = gameObject()->GetComponentInParent<LevelInfo>();
  if (!box || !level) return;
  Transform& t = transform();
  const float scale = std::abs(t.lossyScale().x);
  if (scale < 1e-4f) return;
  float behind = 0.f, ahead = 0.f;
  if (!level->AsphaltAlong(t.TransformPoint(box->center), t.right(), behind, ahead)) return;
  // The box's sides along its x, in metres from its centre, widened to the asphalt's edges.
  const float half = std::abs(box->size.x) * scale / 2;
  // With half 1, behind 3, ahead 5 and margin 1, the sides become -4 and 6: at scale 1 the centre
  // moves by 1 and the size becomes 10.
  const float lo = std::min(-half, -behind - margin);
  const float hi = std::max(half, ahead + margin);
  if (lo == -half && hi == half) return;
  box->center.x += (lo + hi) / 2 / scale;
  box->size.x = (hi - lo) / scale;
  spanned_ = true;
}

}  // namespace bl
