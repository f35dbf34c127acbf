/*
 * Advances a route of sibling objects one trigger contact at a time. Start looks up the next
 * sibling and the checkpoint sound; the trigger then activates that sibling, deactivates its own
 * object and, near the end of the route, reveals the last child and redirects the arrow.
 */
#include "game/traffic/TarmoraWaypointsHandler.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "game/gameplay/GameManager.h"

#include "game/guidance/DirArrow.h"

namespace bl {

void PointDirectionArrowAt(GameObject* target) {
  if (auto* arrow = DirArrow::instance.get()) arrow->_target = target;
}

void TarmoraWaypointsHandler::Reflect(Reflector& r) { r.field("fillHealthBar", fillHealthBar); }

void TarmoraWaypointsHandler::Start() {
  if (GameObject* cp = Engine::Current().world().FindWithTag("CpPlayer")) {
    if (auto* source = cp->GetComponent<AudioSource>()) {
      cpPlayer_ = source;
      cpClip_ = source->clip;
    }
  }
  GameObject* route = gameObject()->parent();
  if (!route) return;
  // The order of the children is the order of the route: with five of them, index 2 keeps child 3
  // as its next, and index 4 keeps none.
  const int at = gameObject()->GetSiblingIndex();
  if (at + 1 < static_cast<int>(route->children().size())) next_ = route->children()[at + 1];
}

void TarmoraWaypointsHandler::OnTriggerEnter(Collider& other) {
  // Fires once: it hides itself, and a second contact of the same step is ignored.
  if (!other.gameObject()->CompareTag("Player") || !gameObject()->activeInHierarchy()) return;
  if (GameObject* n = next_.get()) n->SetActive(true);
  GameObject* route = gameObject()->parent();
  const int at = gameObject()->GetSiblingIndex();
  // With five children this holds at index 2 alone (2 + 3 = 5), and the destination is then child
  // 4.
  if (route && static_cast<int>(route->children().size()) == at + 3) {
    destination_ = route->children()[at + 2];
    destination_->SetActive(true);
    PointDirectionArrowAt(destination_.get());
  }
  if (AudioSource* cp = cpPlayer_.get(); cp && !cpClip_.empty()) cp->PlayOneShot(cpClip_);
  gameObject()->SetActive(false);
  if (fillHealthBar) {
    if (GameManager* gm = GameManager::instance.get()) gm->FillTheBar2();
  }
}

}  // namespace bl
