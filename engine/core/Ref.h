#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace bl {

// Weak handle to a game object or component. Reads as absent from the moment its target is
// destroyed (Destroy, or its scene unloading), although the object itself goes only at the
// end of the frame: code holding a Ref never meets an object on its way out. A component
// of an object being destroyed reads absent as well.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? p->id() : ObjectId{}) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const {
    Object* o = Object::Resolve(id_);
    return o && !o->destroying() ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }

  // Equal when both name the same object, or both read absent. A Ref equals the object it
  // names even while that object is being destroyed (an OnDestroy comparing its own `instance`).
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_ || (!a && !b); }
  friend bool operator==(const Ref& a, const T* b) { return b ? a.id_ == b->id() : !a; }

 private:
  ObjectId id_;
};

}  // namespace bl
