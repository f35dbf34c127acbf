#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace bl {

// Every live game object, the lifecycle bookkeeping and the finds. Objects belong to a
// scene (by handle) or to the persistent set (handle 0) that survives scene loads.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Active objects in the active scene; Awake/OnEnable run at once if active.
  GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Built for a scene load: no hooks run until Activate.
  GameObject* CreateDormant(std::string name, GameObject* parent, int scene);
  // Wakes a dormant tree (Awake, OnEnable in hierarchy order).
  void Activate(GameObject* root);

  // Deferred to the end of the frame; inactive and gone from finds at once.
  void Destroy(GameObject* go);
  void Destroy(Component* c);
  // Now (scene unload, tools). Never call from inside the object's own hooks.
  void DestroyImmediate(GameObject* go);
  void DontDestroyOnLoad(GameObject* go);

  int activeScene() const { return activeScene_; }
  void SetActiveScene(int handle) { activeScene_ = handle; }
  int NewSceneHandle() { return nextScene_++; }
  // Destroys every object of that scene at once (OnDisable, then OnDestroy).
  void UnloadScene(int handle);
  // Shutdown: every object of every scene and of the persistent set gets OnDisable, then
  // OnDestroy (hooks of all before any memory goes), while the engine around it stands.
  void UnloadAll();

  const std::vector<GameObject*>& roots() const { return roots_; }
  std::vector<GameObject*> SceneRoots(int handle) const;

  // Finds skip inactive objects and objects on their way to destruction.
  GameObject* Find(std::string_view name) const;  // a name, or a path "A/B/C"
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto* r : roots_) {
      if (r->pendingDestroy()) continue;
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto* r : roots_) {
      if (r->pendingDestroy()) continue;
      for (auto* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
  }
  size_t ObjectCount() const { return objectCount_; }

  // Frame-loop steps.
  void RunStarts();
  // While the game is paused only behaviours that run while it is paused get Update,
  // LateUpdate and FixedUpdate.
  void SetGamePaused(bool paused) { gamePaused_ = paused; }
  void RunUpdates();
  void RunLateUpdates();
  void RunFixedUpdates();
  void FlushDestroyed();
  // Every running behaviour (enabled and active), in the order they were enabled.
  template <class F>
  void ForEachRunning(F&& f) {
    for (size_t i = 0; i < running_.size(); ++i) {
      if (auto* b = running_[i]) f(*b);
    }
  }

  // Used by GameObject and Behaviour.
  void OnActiveChanged(GameObject* go, bool nowActive);
  void OnComponentAdded(Component* c);
  void OnEnabledChanged(Behaviour* b);
  void Reparent(GameObject* go, GameObject* newParent);

 private:
  void ActivateTree(GameObject* go);
  void DeactivateTree(GameObject* go);
  void WakeBehaviour(Behaviour* b);
  void Enable(Behaviour* b);
  void Disable(Behaviour* b);
  void Delete(GameObject* go);
  void CallOnDestroy(GameObject* go);
  void MarkPending(GameObject* go);
  void Compact();
  void UnloadRoots(const std::vector<GameObject*>& doomed);
  template <class Hook>
  void RunHook(Hook hook);

  std::vector<GameObject*> roots_;
  std::vector<Behaviour*> running_;  // null where removed; compacted between steps
  std::vector<ObjectId> starts_;  // ids: a queued behaviour may be freed before it starts
  // Ids, not pointers: an object destroyed at once (scene unload) may be queued too.
  std::vector<ObjectId> destroyQueue_;
  std::vector<std::pair<ObjectId, ObjectId>> destroyComponents_;  // component, owner
  static constexpr int kUnloadRounds = 8;
  size_t objectCount_ = 0;
  int activeScene_ = 1;
  bool gamePaused_ = false;
  int nextScene_ = 2;
  int iterating_ = 0;
  bool needsCompact_ = false;
  bool bulkUnload_ = false;  // roots are filtered once after an unload
};

}  // namespace bl
