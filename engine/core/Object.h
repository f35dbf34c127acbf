#pragma once
#include <cstdint>
#include <string>

namespace bl {

// A generation-checked id: a slot plus a generation, so a stale id never reaches a
// new object that reuses the slot.
struct ObjectId {
  uint32_t slot = 0;
  uint32_t gen = 0;  // 0 means "no object"
  bool valid() const { return gen != 0; }
  friend bool operator==(ObjectId a, ObjectId b) { return a.slot == b.slot && a.gen == b.gen; }
};

// Base of everything a Ref can point at (game objects and components).
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  // Looks an id up; null when the object is gone.
  static Object* Resolve(ObjectId id);
  // Waiting for destruction (at the end of the frame): inactive, absent from finds, and
  // absent through every Ref already.
  virtual bool destroying() const { return false; }
  // Number of live objects (for tools and leak checks in tests).
  static size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace bl
