#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace bl {

class World;

// A node of the scene: name, tag, active flag, a transform, ordered children and its
// components. Created and destroyed through the World (GameObject::Create is a shortcut).
class GameObject final : public Object {
 public:
  ~GameObject() override;

  // Creates an active object in the active scene (under `parent` if given).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  // It and every ancestor active, and not on its way to destruction.
  bool activeInHierarchy() const;
  void SetActive(bool on);
  bool pendingDestroy() const { return pendingDestroy_; }
  bool destroying() const override { return pendingDestroy_; }
  // 0 = the persistent set; otherwise the handle of the scene that owns it.
  int scene() const { return scene_; }

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Keeps the world placement when `worldPositionStays`, else keeps the local values.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // Child by path of names ("Panel/Button"); includes inactive children.
  GameObject* FindChild(std::string_view path) const;
  // Path from the root, "Root/Panel/Button".
  std::string path() const;

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (c->pendingDestroy()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (c->pendingDestroy()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // Depth first, this object first. Inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_) {
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_) {
      if (auto* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Transform;
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool dormant_ = false;  // built by a scene load, not yet activated
  int scene_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;  // owned
  std::vector<std::unique_ptr<Component>> components_;
  Transform* transform_ = nullptr;
  World* world_ = nullptr;
};

}  // namespace bl
