/*
 * Implements tree nodes that own their children and components, while the World does the
 * reparenting and is told of changes. Whether a node is active in the hierarchy is worked out by
 * walking up its ancestors, not stored, so calls that may alter it compare the answer before and
 * after and report only a flip.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace bl {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  for (auto* c : children_) delete c;
  children_.clear();
  // Components go before the transform they may still read.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Current().world().Create(std::move(name), parent);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_) {
    if (!g->activeSelf_ || g->pendingDestroy_ || g->dormant_) return false;
  }
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  bool now = activeInHierarchy();
  // Switching on a child of an inactive parent leaves both answers false, so the World hears
  // nothing.
  if (was != now && world_) world_->OnActiveChanged(this, now);
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : world_->roots();
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin());
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // root order is load order
  auto& list = parent_->children_;
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The range is taken after the erase: moving A to 2 in A, B, C leaves B, C, and inserting at 2
  // gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + index, this);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* g = parent; g; g = g->parent_) {
    if (g == this) return;  // would make a cycle
  }
  // World placement is read before the parent changes, because afterwards it would be worked out
  // from the new one.
  glm::vec3 wp = transform_->position();
  glm::quat wr = transform_->rotation();
  glm::vec3 ws = transform_->lossyScale();
  bool was = activeInHierarchy();
  world_->Reparent(this, parent);
  transform_->localVersion_++;
  if (worldPositionStays) {
    transform_->SetPositionAndRotation(wp, wr);
    glm::vec3 ps = parent ? parent->transform().lossyScale() : glm::vec3(1.f);
    // A world scale of 6 under a parent scale of 2 becomes a local 3; a zero parent axis keeps the
    // world value, avoiding a division by zero.
    auto safe = [](float a, float b) { return b != 0.f ? a / b : a; };
    transform_->SetLocalScale({safe(ws.x, ps.x), safe(ws.y, ps.y), safe(ws.z, ps.z)});
  }
  bool now = activeInHierarchy();
  if (was != now) world_->OnActiveChanged(this, now);
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    // Without a slash, substr takes the whole remainder as the last name. An empty path skips the
    // loop and returns this object.
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : cur->children_) {
      if (!c->pendingDestroy_ && c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::string p = name_;
  for (const GameObject* g = parent_; g; g = g->parent_) p = g->name_ + "/" + p;
  return p;
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set and the component listed before OnAttached, so the hook can use both; the
  // World is told last.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  raw->OnAttached();
  if (world_) world_->OnComponentAdded(raw);
  return raw;
}

}  // namespace bl
