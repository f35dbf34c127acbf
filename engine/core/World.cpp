/*
 * Creates and deletes game objects and drives the hooks of their behaviours. Changes of activity
 * run through ActivateTree, DeactivateTree and OnEnabledChanged down to Enable and Disable, which
 * keep the running list and the start queue in step. The per-frame passes walk that running list,
 * while Destroy only marks, deactivates and queues, leaving the memory to FlushDestroyed. Hooks
 * may create, move or destroy objects in the middle of a walk, which is why the code takes
 * snapshots, nulls list slots instead of erasing them and resolves ids again before using a
 * pointer.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace bl {

World::World() = default;

World::~World() {
  // A world that was not unloaded first (an engine's is): what is left gets its hooks here.
  while (!roots_.empty()) DestroyImmediate(roots_.back());
}

GameObject* World::Create(std::string name, GameObject* parent) {
  auto* go = new GameObject(std::move(name));
  go->world_ = this;
  // A child joins its parent's scene whatever scene is active, so a child made under a persistent
  // object (handle 0) is persistent as well.
  go->scene_ = parent ? parent->scene_ : activeScene_;
  ++objectCount_;
  go->transform_ = go->AddComponent<Transform>();
  if (parent) {
    parent->children_.push_back(go);
    go->parent_ = parent;
  } else {
    roots_.push_back(go);
  }
  return go;
}

GameObject* World::CreateDormant(std::string name, GameObject* parent, int scene) {
  auto* go = new GameObject(std::move(name));
  go->world_ = this;
  go->scene_ = scene;
  // Raised before the first component is added and lowered only by Activate, so no hook runs in a
  // half-built tree.
  go->dormant_ = true;
  ++objectCount_;
  go->transform_ = go->AddComponent<Transform>();
  if (parent) {
    parent->children_.push_back(go);
    go->parent_ = parent;
  } else {
    roots_.push_back(go);
  }
  return go;
}

// Clears the flag on the whole tree before the first hook runs, so an Awake near the top already
// finds its descendants out of the dormant state. If the root is inactive, no hooks run now; they
// come when OnActiveChanged reports it active.
void World::Activate(GameObject* root) {
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    auto* g = stack.back();
    stack.pop_back();
    g->dormant_ = false;
    for (auto* c : g->children_) stack.push_back(c);
  }
  if (root->activeInHierarchy()) ActivateTree(root);
}

void World::OnComponentAdded(Component* c) {
  GameObject* go = c->gameObject();
  if (!go->activeInHierarchy()) return;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    WakeBehaviour(b);
  } else {
    c->OnHierarchyActiveChanged(true);
  }
}

void World::OnActiveChanged(GameObject* go, bool nowActive) {
  if (nowActive) {
    ActivateTree(go);
  } else {
    DeactivateTree(go);
  }
}

void World::OnEnabledChanged(Behaviour* b) {
  if (b->pendingDestroy() || b->gameObject()->dormant_) return;
  if (b->enabled_) {
    // Nothing is lost by returning: enabled_ stays set, and WakeBehaviour reads it when the object
    // becomes active.
    if (!b->gameObject()->activeInHierarchy()) return;
    if (!b->awoken_) {
      WakeBehaviour(b);
    } else if (!b->enableNotified_) {
      Enable(b);
    }
  } else if (b->enableNotified_) {
    Disable(b);
  }
}

// Awake runs once, on the first activation, even if the behaviour is disabled; only OnEnable
// depends on enabled_. The flag is set before the hook, so an Awake that toggles its own enabled
// state comes back through OnEnabledChanged without a second Awake.
void World::WakeBehaviour(Behaviour* b) {
  GameObject* go = b->gameObject();
  if (!b->awoken_) {
    b->awoken_ = true;
    b->Awake();
    if (b->pendingDestroy() || !go->activeInHierarchy()) return;
  }
  if (b->enabled_ && !b->enableNotified_) Enable(b);
}

void World::Enable(Behaviour* b) {
  b->enableNotified_ = true;
  // Remembering the slot lets Disable clear it without a search; Compact must keep the number true
  // when it moves entries.
  b->activeIndex_ = static_cast<int>(running_.size());
  running_.push_back(b);
  if (!b->started_ && !b->startQueued_) {
    b->startQueued_ = true;
    // Disabling and enabling again before Start leaves the same id in the queue twice. RunStarts
    // drops startQueued_ at the first one, so the second is skipped and Start still runs once.
    starts_.push_back(b->id());
  }
  b->OnEnable();
}

void World::Disable(Behaviour* b) {
  b->enableNotified_ = false;
  if (b->activeIndex_ >= 0 && b->activeIndex_ < static_cast<int>(running_.size()) &&
      running_[b->activeIndex_] == b) {
    // Nulled and not erased, because RunHook may be walking this list by index and an erase would
    // shift the next behaviour past it.
    running_[b->activeIndex_] = nullptr;
    needsCompact_ = true;
  }
  b->activeIndex_ = -1;
  b->startQueued_ = false;  // RunStarts skips it; Enable queues it again
  b->OnDisable();
}

void World::ActivateTree(GameObject* go) {
  // Snapshot: hooks may add components or children.
  std::vector<Component*> comps;
  comps.reserve(go->components_.size());
  for (auto& c : go->components_) comps.push_back(c.get());
  ObjectId goId = go->id();
  for (auto* c : comps) {
    // A hook of an earlier component may have freed or switched off this object; the remaining
    // components and the children are then left alone.
    if (!Object::Resolve(goId) || !go->activeInHierarchy()) return;
    if (c->pendingDestroy()) continue;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      WakeBehaviour(b);
    } else {
      c->OnHierarchyActiveChanged(true);
    }
  }
  std::vector<GameObject*> kids = go->children_;
  std::vector<ObjectId> ids;
  for (auto* k : kids) ids.push_back(k->id());
  for (size_t i = 0; i < kids.size(); ++i) {
    // The saved id is checked before the pointer is touched, since a hook of this object or of an
    // earlier sibling may have freed the child.
    if (!Object::Resolve(ids[i])) continue;
    if (kids[i]->parent_ != go || !kids[i]->activeInHierarchy()) continue;
    ActivateTree(kids[i]);
  }
}

void World::DeactivateTree(GameObject* go) {
  auto& sched = Engine::Current().scheduler();
  // Which children were on before this object's hooks run: an OnDisable that switches a
  // child off must not leave that child's behaviours running.
  std::vector<GameObject*> kids = go->children_;
  std::vector<bool> wasOn;
  for (auto* k : kids) wasOn.push_back(k->activeSelf_);
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  for (auto* c : comps) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      // Done for disabled behaviours too, whereas OnDisable goes only to those that were given
      // OnEnable.
      sched.StopAll(b);
      if (b->enableNotified_) Disable(b);
    } else {
      c->OnHierarchyActiveChanged(false);
    }
  }
  for (size_t i = 0; i < kids.size(); ++i) {
    // A child that was off before and still is has nothing to switch off, and one that a hook
    // moved to another parent no longer belongs to this walk.
    if ((wasOn[i] || kids[i]->activeSelf_) && kids[i]->parent_ == go) DeactivateTree(kids[i]);
  }
}

void World::MarkPending(GameObject* go) {
  go->pendingDestroy_ = true;
  for (auto* c : go->children_) MarkPending(c);
}

void World::Destroy(GameObject* go) {
  // MarkPending covers the whole tree, so destroying a child after its parent ends here and queues
  // nothing.
  if (!go || go->pendingDestroy_) return;
  // Has to be read before MarkPending, because a pending object no longer counts as active and its
  // OnDisable hooks would be skipped.
  bool was = go->activeInHierarchy();
  MarkPending(go);
  if (was) DeactivateTree(go);
  destroyQueue_.push_back(go->id());
}

void World::Destroy(Component* c) {
  if (!c || c->pendingDestroy_) return;
  if (dynamic_cast<Transform*>(c)) {
    Log::Write("A transform cannot be destroyed; destroy its game object");
    return;
  }
  c->pendingDestroy_ = true;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    Engine::Current().scheduler().StopAll(b);
    if (b->enableNotified_) Disable(b);
  } else if (c->gameObject()->activeInHierarchy()) {
    c->OnHierarchyActiveChanged(false);
  }
  destroyComponents_.push_back({c->id(), c->gameObject()->id()});
}

// Goes parent first, then children, and passes over behaviours that never had their Awake.
void World::CallOnDestroy(GameObject* go) {
  std::vector<Component*> comps;
  for (auto& c : go->components_) comps.push_back(c.get());
  for (auto* c : comps) {
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_) b->OnDestroy();
  }
  std::vector<GameObject*> kids = go->children_;
  for (auto* k : kids) CallOnDestroy(k);
}

// The hooks run while the tree is still linked, so they can reach parents and siblings; only then
// is the top unlinked and freed.
void World::Delete(GameObject* go) {
  CallOnDestroy(go);
  if (go->parent_) {
    auto& sib = go->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
  } else if (!bulkUnload_) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
  }
  // Must run before the delete, as it reads the children: a root with two children takes 3 off the
  // count.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    auto* g = stack.back();
    stack.pop_back();
    --objectCount_;
    for (auto* c : g->children_) stack.push_back(c);
  }
  delete go;
}

void World::DestroyImmediate(GameObject* go) {
  if (!go) return;
  bool was = go->activeInHierarchy();
  MarkPending(go);
  if (was) DeactivateTree(go);
  Delete(go);
}

void World::DontDestroyOnLoad(GameObject* go) {
  if (!go) return;
  while (go->parent_) go = go->parent_;  // only whole trees persist
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    auto* g = stack.back();
    stack.pop_back();
    // The first active scene is 1 and new handles count up from 2, so unloading a scene by its
    // handle passes these objects by.
    g->scene_ = 0;
    for (auto* c : g->children_) stack.push_back(c);
  }
}

void World::Reparent(GameObject* go, GameObject* newParent) {
  if (go->parent_) {
    auto& sib = go->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), go), sib.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), go), roots_.end());
  }
  go->parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(go);
    // Scene membership follows the new root.
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
      auto* g = stack.back();
      stack.pop_back();
      g->scene_ = newParent->scene_;
      for (auto* c : g->children_) stack.push_back(c);
    }
  } else {
    // The scene handle is left as it was, so a child taken out of a persistent tree stays
    // persistent.
    roots_.push_back(go);
  }
}

void World::UnloadScene(int handle) { UnloadRoots(SceneRoots(handle)); }

void World::UnloadAll() {
  // The active scene goes first, as at a scene load, then the persistent set and anything
  // else. Hooks may make objects (a banner hidden by re-laying its canvas): those go too.
  for (int round = 0; !roots_.empty(); ++round) {
    // With kUnloadRounds at 8, rounds 0 to 7 unload and the next check ends the loop, even if
    // hooks are still making objects.
    if (round == kUnloadRounds) {
      Log::Format("Shutdown: {} objects are still made by the hooks of those going; left without their hooks",
                  roots_.size());
      break;
    }
    UnloadRoots(SceneRoots(activeScene_));
    // Roots made by the hooks of the call above are on the list by now, so they go in the same
    // round as the persistent ones.
    UnloadRoots(std::vector<GameObject*>(roots_));
  }
  destroyQueue_.clear();
  destroyComponents_.clear();
  starts_.clear();
}

void World::UnloadRoots(const std::vector<GameObject*>& doomed) {
  std::vector<ObjectId> ids;
  for (auto* r : doomed) ids.push_back(r->id());
  // Hooks first for the whole scene, then the memory: OnDestroy may still look at siblings.
  for (ObjectId id : ids) {
    // Resolved anew at each step, since the hooks of one root may destroy another that is also on
    // the list.
    auto* r = static_cast<GameObject*>(Object::Resolve(id));
    if (!r) continue;
    if (r->activeInHierarchy()) {
      MarkPending(r);
      DeactivateTree(r);
    } else {
      MarkPending(r);
    }
  }
  // Off the root list in one pass before any memory goes (pointers are still valid here).
  std::vector<GameObject*> live;
  for (ObjectId id : ids) {
    // A root that a hook has put under another object is left out here; Delete removes it from
    // that parent's children instead.
    if (auto* r = static_cast<GameObject*>(Object::Resolve(id)); r && !r->parent_) live.push_back(r);
  }
  std::sort(live.begin(), live.end());
  std::erase_if(roots_, [&](GameObject* r) { return std::binary_search(live.begin(), live.end(), r); });
  bulkUnload_ = true;
  for (ObjectId id : ids) {
    if (auto* r = static_cast<GameObject*>(Object::Resolve(id))) Delete(r);
  }
  bulkUnload_ = false;
}

std::vector<GameObject*> World::SceneRoots(int handle) const {
  std::vector<GameObject*> out;
  for (auto* r : roots_) {
    if (r->scene_ == handle) out.push_back(r);
  }
  return out;
}

namespace {
// Searches depth first, and an inactive object hides everything below it.
GameObject* FindByName(GameObject* g, std::string_view name) {
  if (!g->activeInHierarchy()) return nullptr;
  if (g->name() == name) return g;
  for (auto* c : g->children()) {
    if (auto* f = FindByName(c, name)) return f;
  }
  return nullptr;
}
void CollectTagged(GameObject* g, std::string_view tag, std::vector<GameObject*>& out) {
  if (!g->activeInHierarchy()) return;
  if (g->tag() == tag) out.push_back(g);
  for (auto* c : g->children()) CollectTagged(c, tag, out);
}
}  // namespace

GameObject* World::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    bool rooted = name.front() == '/';
    if (rooted) name.remove_prefix(1);
    auto slash = name.find('/');
    // "A/B/C" gives the head "A" and leaves "B/C" for FindChild; a leading slash has been dropped,
    // so "/A/B/C" splits the same way.
    std::string_view head = name.substr(0, slash);
    for (auto* r : roots_) {
      if (r->name() != head || !r->activeInHierarchy()) continue;
      auto* g = r->FindChild(name.substr(slash + 1));
      // Roots may share a name, so a miss under one goes on to the next.
      if (g && g->activeInHierarchy()) return g;
    }
    return nullptr;
  }
  for (auto* r : roots_) {
    if (auto* f = FindByName(r, name)) return f;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto* r : roots_) {
    CollectTagged(r, tag, out);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto* r : roots_) CollectTagged(r, tag, out);
  return out;
}

void World::RunStarts() {
  while (!starts_.empty()) {
    // A Start may enable further behaviours, which land in the emptied member queue; the outer
    // loop then starts them in this same call.
    auto batch = std::move(starts_);
    starts_.clear();
    for (ObjectId id : batch) {
      auto* b = static_cast<Behaviour*>(Object::Resolve(id));
      if (!b || !b->startQueued_) continue;
      b->startQueued_ = false;
      if (b->started_ || !b->isActiveAndEnabled()) continue;
      b->started_ = true;
      b->Start();
    }
  }
}

// Calls one per-frame hook on every started, running behaviour. Behaviours enabled during
// the pass are appended and skipped until they have started.
template <class Hook>
void World::RunHook(Hook hook) {
  // Holds Compact back while a pass is under way, because moving entries would upset the loop
  // index. Being a count, it also holds through nested passes.
  ++iterating_;
  for (size_t i = 0; i < running_.size(); ++i) {
    Behaviour* b = running_[i];
    if (b && b->started_ && (!gamePaused_ || b->runsWhileGamePaused())) (b->*hook)();
  }
  --iterating_;
  Compact();
}

void World::RunUpdates() { RunHook(&Behaviour::Update); }
void World::RunLateUpdates() { RunHook(&Behaviour::LateUpdate); }
void World::RunFixedUpdates() { RunHook(&Behaviour::FixedUpdate); }

// Slides the live entries down in order and renumbers them: [A, null, C] becomes [A, C], and C's
// index goes from 2 to 1.
void World::Compact() {
  if (!needsCompact_ || iterating_ > 0) return;
  size_t w = 0;
  for (size_t r = 0; r < running_.size(); ++r) {
    if (Behaviour* b = running_[r]) {
      b->activeIndex_ = static_cast<int>(w);
      running_[w++] = b;
    }
  }
  running_.resize(w);
  needsCompact_ = false;
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more: loop until both queues stay empty.
  while (!destroyQueue_.empty() || !destroyComponents_.empty()) {
    // Taken into a local so that hooks can queue more meanwhile. Components go before objects: one
    // whose owner is also queued gets OnDestroy here and has left the list before Delete calls the
    // hooks of the rest.
    auto cids = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto [cid, gid] : cids) {
      auto* c = static_cast<Component*>(Object::Resolve(cid));
      if (!c) continue;
      if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_) b->OnDestroy();
      // Looked up after OnDestroy, since that hook may have freed the owner.
      auto* go = static_cast<GameObject*>(Object::Resolve(gid));
      if (!go) continue;
      auto& list = go->components_;
      for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
          list.erase(it);
          break;
        }
      }
    }
    auto ids = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (ObjectId id : ids) {
      if (auto* g = static_cast<GameObject*>(Object::Resolve(id))) Delete(g);
    }
  }
  Compact();
}

}  // namespace bl
