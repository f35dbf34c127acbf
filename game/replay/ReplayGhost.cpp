/*
 * Turns a recorded track into a moving, tinted copy of the player's car. Spawn copies the car's
 * meshes under a new root, stores the track and the present game time, and places the ghost once;
 * after that, Update asks PoseAt for the pose at the elapsed time. The on/off choice lives in
 * PlayerPrefs.
 */
#include "game/replay/ReplayGhost.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"

namespace bl {
namespace {

constexpr const char* kKey = "Ghost";

// Copies the drawn parts of `from` (its active mesh renderers, as children placed as on the
// car) under `to`, see-through and a cool white.
void CopyLook(GameObject* from, GameObject* to) {
  // Parts become direct children of `to` whatever their depth on the car, so each placement is the
  // part's world matrix brought into the car's space.
  const glm::mat4 toCar = from->transform().worldToLocal();
  std::vector<GameObject*> stack{from};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    if (!go->activeInHierarchy()) continue;
    for (int i = go->transform().childCount() - 1; i >= 0; --i) stack.push_back(go->transform().GetChild(i)->gameObject());
    auto* mr = go->GetComponent<MeshRenderer>();
    if (!mr || !mr->enabled()) continue;
    GameObject* part = GameObject::Create(go->name(), to);
    const glm::mat4 local = toCar * go->transform().localToWorld();
    // Column 3 is the position; columns 0 to 2 are the axes times their scale. A column (0, 0, 2)
    // gives scale 2 and axis (0, 0, 1).
    part->transform().SetLocalPosition(glm::vec3(local[3]));
    part->transform().SetLocalRotation(glm::quat_cast(glm::mat3(glm::normalize(glm::vec3(local[0])),
                                                               glm::normalize(glm::vec3(local[1])),
                                                               glm::normalize(glm::vec3(local[2])))));
    part->transform().SetLocalScale({glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])),
                                     glm::length(glm::vec3(local[2]))});
    auto* copy = part->AddComponent<MeshRenderer>();
    copy->mesh = mr->mesh;
    copy->material = mr->material;
    // White turns into (0.75, 0.9, 1) and black into (0.45, 0.7, 1), so parts stay
    // distinguishable.
    copy->material.color = Color(0.45f + 0.3f * mr->material.color.r, 0.7f + 0.2f * mr->material.color.g, 1.f,
                                 ReplayGhost::kAlpha);
    copy->material.emission = {0.2f, 0.3f, 0.5f, 1.f};
    copy->castShadows = false;
    copy->receiveShadows = false;
  }
}

}  // namespace

bool ReplayGhost::Enabled() { return PlayerPrefs::GetInt(kKey, 1) != 0; }

void ReplayGhost::SetEnabled(bool on) {
  PlayerPrefs::SetInt(kKey, on ? 1 : 0);
  for (ReplayGhost* g : Engine::Current().world().FindObjectsOfType<ReplayGhost>(true)) g->gameObject()->SetActive(on);
}

ReplayGhost* ReplayGhost::Spawn(const Replay& best) {
  GameObject* car = Engine::Current().world().FindWithTag("Player");
  if (!car || best.track.size() < 2) return nullptr;
  GameObject* root = GameObject::Create("Ghost");
  CopyLook(car, root);
  auto* ghost = root->AddComponent<ReplayGhost>();
  ghost->track_ = best.track;
  ghost->start_ = Time::time();
  ghost->Update();
  // The pose comes from the clock, not from summed steps, so a ghost hidden for a while is in the
  // right place at its next Update.
  root->SetActive(Enabled());
  return ghost;
}

// At 5 samples a second, 0.5 s gives 2.5: halfway from sample 2 to sample 3. Negative times use
// the first sample; times past the end hold the last.
Replay::Pose ReplayGhost::PoseAt(double seconds) const {
  if (track_.empty()) return {};
  const double at = std::max(0.0, seconds) * Replay::kPoseHz;
  const size_t i = std::min(static_cast<size_t>(at), track_.size() - 1);
  if (i + 1 >= track_.size()) return {track_.back().position, glm::normalize(track_.back().rotation)};
  const float t = static_cast<float>(at - static_cast<double>(i));
  return {glm::mix(track_[i].position, track_[i + 1].position, t),
          glm::slerp(glm::normalize(track_[i].rotation), glm::normalize(track_[i + 1].rotation), t)};
}

void ReplayGhost::Update() {
  Replay::Pose p = PoseAt(Time::time() - start_);
  transform().SetPositionAndRotation(p.position, p.rotation);
}

}  // namespace bl
