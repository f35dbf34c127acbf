#pragma once
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace bl {

class Engine;
class Light;
class LineRenderer;
class MeshRenderer;
class RenderSettings;

// The enabled components of one kind, kept up to date by their OnEnable / OnDisable so the
// renderer never walks the whole scene. Removal swaps the last one in: O(1) when a scene of
// thousands of props unloads.
template <class T>
class EnabledList {
 public:
  void Add(T* t) {
    if (index_.count(t)) return;
    index_[t] = items_.size();
    items_.push_back(t);
  }
  void Remove(T* t) {
    auto it = index_.find(t);
    if (it == index_.end()) return;
    size_t i = it->second;
    index_.erase(it);
    if (i + 1 != items_.size()) {
      items_[i] = items_.back();
      index_[items_[i]] = i;
    }
    items_.pop_back();
  }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  std::unordered_map<const T*, size_t> index_;
};

// What the current engine has to draw.
struct RenderLists {
  explicit RenderLists(Engine&) {}
  EnabledList<MeshRenderer> meshes;
  EnabledList<Light> lights;
  EnabledList<LineRenderer> lines;
  std::vector<RenderSettings*> settings;  // in enable order; the last one counts

  static RenderLists& Current();
};

}  // namespace bl
