/*
 * Blends weighted clip samples and writes the result into an object tree. Add resolves each track
 * to its target through Bind and gathers the samples in one slot per object, component and
 * property. Apply drains the slots and writes each once, so the Add calls that are to blend
 * together must come before it.
 */
#include "engine/animation/PoseWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace bl {
namespace {
Component* FindOwner(GameObject& go, const ClipTrack& t, PropertyValue& probe) {
  for (auto& c : go.components()) {
    if (c->pendingDestroy()) continue;
    if (!t.component.empty() && t.component != c->typeName()) continue;
    if (c->GetProperty(t.property, probe)) return c.get();
  }
  return nullptr;
}
}  // namespace

PoseWriter::Binding* PoseWriter::Bind(GameObject& root, const AnimationClip& clip,
                                      const ClipTrack& track) {
  // The key is the track's address without the root, so one writer serves one root.
  Binding& b = bindings_[&track];
  if (!b.clip) b.clip = clip;
  GameObject* go = b.go.get();
  if (go && (track.isActiveFlag() || b.comp)) return &b;
  // An unresolved track is looked up again on each Add, so a target created later is still picked
  // up.
  go = track.path.empty() ? &root : root.FindChild(track.path);
  b.go = go;
  b.comp.reset();
  if (go && !track.isActiveFlag()) {
    PropertyValue probe;
    if (Component* c = FindOwner(*go, track, probe)) {
      b.comp = c;
      b.kind = probe.kind;
    }
  }
  bool ok = go && (track.isActiveFlag() || b.comp);
  if (!ok) {
    if (!b.logged) {
      b.logged = true;
      if (!go) {
        Log::Format("Clip '{}' on '{}': no object '{}'", clip.name(), root.name(), track.path);
      } else {
        Log::Format("Clip '{}' on '{}': '{}' has no property '{}'", clip.name(), root.name(),
                    go->name(), track.property);
      }
    }
    return nullptr;
  }
  return &b;
}

void PoseWriter::Add(GameObject& root, const AnimationClip& clip, float time, float weight) {
  const ClipData* data = clip.data();
  if (!data || weight <= 0) return;
  for (const ClipTrack& track : data->tracks) {
    Binding* b = Bind(root, clip, track);
    if (!b) continue;
    glm::vec4 v = track.Sample(time);
    if (b->kind == PropertyValue::Kind::Color && track.width == 3) v.w = 1.f;
    Slot* slot = nullptr;
    for (auto& s : slots_) {
      if (s.go == b->go && s.comp == b->comp && *s.property == track.property) {
        slot = &s;
        break;
      }
    }
    if (!slot) {
      slot = &slots_.emplace_back();
      slot->go = b->go;
      slot->comp = b->comp;
      slot->property = &track.property;
      slot->kind = b->kind;
    }
    // One held contribution makes the whole slot held, whatever the other tracks are.
    slot->held =
        slot->held || track.isActiveFlag() || track.interpolation == KeyInterpolation::Constant;
    slot->sum += v * weight;
    slot->weight += weight;
    // Strictly greater, so on equal weights the clip added first wins.
    if (weight > slot->bestWeight) {
      slot->bestWeight = weight;
      slot->best = v;
    }
  }
}

void PoseWriter::Apply() {
  // Moved out first, so an Add made from inside a setter lands in the next batch and cannot grow
  // the vector being walked.
  auto slots = std::move(slots_);
  slots_.clear();
  for (auto& s : slots) {
    // Add drops weights of 0 or less, so the divisor is positive. Values 0 at weight 0.25 and 10
    // at 0.75 give 7.5, or 10 when held.
    glm::vec4 v = s.held ? s.best : s.sum / s.weight;
    if (*s.property == "active") {
      if (GameObject* go = s.go.get()) go->SetActive(v.x > 0.5f);
      continue;
    }
    if (Component* c = s.comp.get()) {
      PropertyValue pv;
      pv.kind = s.kind;
      pv.v = v;
      c->SetProperty(*s.property, pv);
    }
  }
}

}  // namespace bl
