/*
 * Gives each Object a slot in a shared table and an id that stops resolving once the object dies.
 * Construction and destruction both raise the slot's generation, and Resolve compares it with the
 * id's. In a fresh slot the first object gets generation 1, its death makes it 2, and the next
 * object there gets 3.
 */
#include "engine/core/Object.h"

#include <vector>

namespace bl {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t gen = 0;
};
struct Table {
  std::vector<Slot> slots{1};  // slot 0 is never used
  std::vector<uint32_t> free;
  size_t live = 0;
};
Table& T() {
  static Table t;
  return t;
}
}  // namespace

Object::Object() {
  auto& t = T();
  uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  auto& s = t.slots[slot];
  s.object = this;
  // Generation 0 means "no object", so a wrapped counter skips it.
  if (++s.gen == 0) s.gen = 1;
  id_ = {slot, s.gen};
  ++t.live;
}

Object::~Object() {
  auto& t = T();
  auto& s = t.slots[id_.slot];
  s.object = nullptr;
  if (++s.gen == 0) s.gen = 1;  // ids handed out earlier now miss
  t.free.push_back(id_.slot);
  --t.live;
}

Object* Object::Resolve(ObjectId id) {
  if (!id.valid()) return nullptr;
  auto& t = T();
  if (id.slot >= t.slots.size()) return nullptr;
  const auto& s = t.slots[id.slot];
  return s.gen == id.gen ? s.object : nullptr;
}

size_t Object::LiveCount() { return T().live; }

}  // namespace bl
