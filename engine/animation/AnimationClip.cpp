/*
 * Turns parsed JSON into immutable clip data and samples its tracks at a given time. ReadValue
 * goes through Load, which consults a cache, reads the file and hands the result to FromData; that
 * builds the tracks and events with the helpers above it. The helpers report bad input by throwing
 * ClipError, and FromData turns it into an empty clip plus a message, so callers test the clip
 * instead of catching. Clips share their data by pointer, so a copy is cheap and two clips are
 * equal when they came from the same load.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/SceneLoader.h"

namespace bl {
namespace {

// FromData catches this type alone, so each helper below must report malformed content as a
// ClipError for it to become an error message.
struct ClipError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Keyed by full file path; the transparent comparator permits lookups by other string types. Only
// clips that parsed are stored.
std::map<std::string, AnimationClip, std::less<>>& Cache() {
  static std::map<std::string, AnimationClip, std::less<>> cache;
  return cache;
}

// Times and key values of a clip: far beyond any animation, within a float.
float ClipNumber(const DataValue& v, const std::string& where) {
  constexpr double kLimit = 1e6;
  double d = v.number();
  // Written as a negated range test so that NaN, for which both comparisons are false, is rejected
  // too.
  if (!(d >= -kLimit && d <= kLimit)) {
    throw ClipError(fmt::format("{}: {} is out of range (limit: from {} to {})", where, d, -kLimit, kLimit));
  }
  return static_cast<float>(d);
}

// Reads a key value into up to four numbers; returns how many.
int ReadKeyValue(const DataValue& v, glm::vec4& out, const std::string& where) {
  using K = DataValue::Kind;
  if (v.kind == K::Bool) {
    out = glm::vec4(v.b ? 1.f : 0.f);
    return 1;
  }
  if (v.isNumber()) {
    out = glm::vec4(ClipNumber(v, where));
    return 1;
  }
  if (v.kind == K::String) {
    // Strings are handed to the scene's colour reader; its SceneError is rethrown as ClipError
    // because FromData would let it pass.
    ReadContext ctx;
    ctx.file = where;
    Color c;
    try {
      ReadValue(v, c, ctx);
    } catch (const SceneError&) {
      throw ClipError(where + ": expected a number, a vector or a colour");
    }
    out = {c.r, c.g, c.b, c.a};
    return 4;
  }
  if (v.kind == K::Array && v.items.size() >= 2 && v.items.size() <= 4) {
    out = glm::vec4(0);
    for (size_t i = 0; i < v.items.size(); ++i) {
      if (!v.items[i].isNumber()) throw ClipError(where + ": expected numbers");
      out[static_cast<int>(i)] = ClipNumber(v.items[i], where);
    }
    return static_cast<int>(v.items.size());
  }
  throw ClipError(where + ": expected a number, a vector of 2 to 4 numbers, a colour or a boolean");
}

// Returns null for an absent optional field, but a field that is present with the wrong kind fails
// even when optional. Asking for Float accepts whole numbers as well, so "time": 2 is valid.
const DataValue* Member(const DataValue& obj, std::string_view key, DataValue::Kind kind,
                        const std::string& where, bool required = false) {
  const DataValue* v = obj.find(key);
  if (!v) {
    if (required) throw ClipError(where + ": needs \"" + std::string(key) + "\"");
    return nullptr;
  }
  bool ok = v->kind == kind || (kind == DataValue::Kind::Float && v->isNumber());
  if (!ok) {
    throw ClipError(where + ": \"" + std::string(key) + "\" must be " +
                    (kind == DataValue::Kind::Float ? "a number" : DataValue::KindName(kind)));
  }
  return v;
}

// Rejecting unknown fields makes a misspelt optional one, such as "lenght", an error and not a
// silent default.
void CheckKeys(const DataValue& obj, std::initializer_list<std::string_view> known,
               const std::string& where) {
  for (auto& [k, v] : obj.fields) {
    if (std::find(known.begin(), known.end(), k) == known.end()) {
      throw ClipError(where + ": unknown field \"" + k + "\"");
    }
  }
}

// Matches the exact spelling, including case. It reads the string member directly, so the caller
// must have checked the kind first, as both uses do through Member.
template <class T>
T EnumOf(const DataValue& v, const std::string& where) {
  for (auto& [name, value] : EnumNames<T>::values) {
    if (v.s == name) return value;
  }
  throw ClipError(where + ": unknown value \"" + v.s + "\"");
}

ClipTrack ReadTrack(const DataValue& t, const std::string& where) {
  using K = DataValue::Kind;
  if (t.kind != K::Object) throw ClipError(where + ": a track must be an object");
  CheckKeys(t, {"path", "component", "property", "interpolation", "keys"}, where);
  ClipTrack track;
  if (auto* p = Member(t, "path", K::String, where)) track.path = p->s;
  if (auto* c = Member(t, "component", K::String, where)) track.component = c->s;
  track.property = Member(t, "property", K::String, where, true)->s;
  if (auto* i = Member(t, "interpolation", K::String, where)) {
    track.interpolation = EnumOf<KeyInterpolation>(*i, where + ": interpolation");
  }
  // Linear keys from false at 0 to true at 1 would pass the 0.5 threshold halfway through; holding
  // each key makes the switch happen at time 1. A misspelt interpolation has already failed by
  // now.
  if (track.isActiveFlag()) track.interpolation = KeyInterpolation::Constant;
  const DataValue* keys = Member(t, "keys", K::Array, where, true);
  if (keys->items.empty()) throw ClipError(where + ": a track needs at least one key");
  for (size_t i = 0; i < keys->items.size(); ++i) {
    std::string kw = where + ": keys[" + std::to_string(i) + "]";
    const DataValue& k = keys->items[i];
    if (k.kind != K::Object) throw ClipError(kw + ": a key is {\"time\": t, \"value\": v}");
    CheckKeys(k, {"time", "value"}, kw);
    ClipTrack::Key key;
    key.time = ClipNumber(*Member(k, "time", K::Float, kw, true), kw + ": time");
    const DataValue* value = k.find("value");
    if (!value) throw ClipError(kw + ": needs \"value\"");
    int width = ReadKeyValue(*value, key.value, kw + ": value");
    // The first key fixes the width. Only the count of numbers is compared, so booleans mix with
    // numbers, and colour strings with arrays of four.
    if (i == 0) {
      track.width = width;
    } else if (width != track.width) {
      throw ClipError(kw + ": every key of a track has the same kind of value");
    }
    // Sample's binary search depends on this order. Equal times are allowed and make a jump: the
    // value heads for the first of the two keys and continues from the second.
    if (i > 0 && key.time < track.keys.back().time) {
      throw ClipError(kw + ": keys must be in time order");
    }
    track.keys.push_back(key);
  }
  return track;
}

ClipEvent ReadEvent(const DataValue& e, const std::string& where) {
  using K = DataValue::Kind;
  if (e.kind != K::Object) throw ClipError(where + ": an event must be an object");
  CheckKeys(e, {"time", "path", "component", "op", "arg"}, where);
  ClipEvent ev;
  ev.time = ClipNumber(*Member(e, "time", K::Float, where, true), where + ": time");
  ev.op = Member(e, "op", K::String, where, true)->s;
  if (auto* p = Member(e, "path", K::String, where)) ev.path = p->s;
  if (auto* c = Member(e, "component", K::String, where)) ev.component = c->s;
  // A null "arg" counts as none and leaves the default argument. The operation itself is not
  // looked up here, so a wrong "op" shows only when the event fires.
  if (const DataValue* a = e.find("arg")) {
    switch (a->kind) {
      case K::Null:
        break;
      case K::Int:
        ev.arg = OpArg::Int(a->i);
        break;
      case K::Float:
        ev.arg = OpArg::Float(a->f);
        break;
      case K::String:
        ev.arg = OpArg::String(a->s);
        break;
      case K::Bool:
        ev.arg = OpArg::Bool(a->b);
        break;
      default:
        throw ClipError(where + ": \"arg\" must be a number, a string or a boolean");
    }
  }
  return ev;
}

// Hermite through p1..p2 with Catmull-Rom tangents (uneven key spacing allowed).
glm::vec4 SmoothStep(const std::vector<ClipTrack::Key>& k, size_t i, float time) {
  const auto& a = k[i];
  const auto& b = k[i + 1];
  float dt = b.time - a.time;
  auto tangent = [&](size_t j) {
    // The slope at a key runs from its previous to its next neighbour; an end key uses itself for
    // the missing side. With times 0, 1, 3 and values 0, 1, 5, the middle slope is 5 / 3.
    size_t lo = j == 0 ? j : j - 1;
    size_t hi = j + 1 < k.size() ? j + 1 : j;
    float span = k[hi].time - k[lo].time;
    return span > 0 ? (k[hi].value - k[lo].value) / span : glm::vec4(0);
  };
  // Slopes are per second, while the cubic runs over t from 0 to 1, so they are scaled by the
  // length of the segment.
  glm::vec4 m0 = tangent(i) * dt, m1 = tangent(i + 1) * dt;
  float t = (time - a.time) / dt, t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * a.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * b.value +
         (t3 - t2) * m1;
}

}  // namespace

glm::vec4 ClipTrack::Sample(float time) const {
  if (keys.empty()) return glm::vec4(0);
  // Outside the keys the end values hold. These two returns also guarantee a key on either side of
  // the time for the search below.
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than the time; the one before it starts the segment. With keys at 0,
  // 1 and 3, time 1 finds index 2 and so i is 1.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const Key& k) { return t < k.time; });
  size_t i = static_cast<size_t>(it - keys.begin()) - 1;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  float span = b.time - a.time;
  if (interpolation == KeyInterpolation::Constant || span <= 0) return a.value;
  if (interpolation == KeyInterpolation::Smooth) return SmoothStep(keys, i, time);
  // Between value 10 at time 0 and 20 at time 2, time 0.5 gives 10 + 10 * 0.25 = 12.5.
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

const std::string& AnimationClip::name() const {
  // The function returns a reference, so an empty clip needs a string that outlives the call.
  static const std::string kNone;
  return data_ ? data_->name : kNone;
}

AnimationClip AnimationClip::FromData(const DataValue& d, std::string name,
                                      const std::string& where, std::string* error) {
  using K = DataValue::Kind;
  try {
    if (d.kind != K::Object) throw ClipError(where + ": a clip must be an object");
    CheckKeys(d, {"name", "length", "wrapMode", "tracks", "events"}, where);
    auto data = std::make_shared<ClipData>();
    // The caller's name is only a default, which a "name" field replaces.
    data->name = std::move(name);
    if (auto* n = Member(d, "name", K::String, where)) data->name = n->s;
    if (auto* w = Member(d, "wrapMode", K::String, where)) {
      data->wrapMode = EnumOf<WrapMode>(*w, where + ": wrapMode");
    }
    // Tracks the latest key or event as the default length. Starting at 0 keeps that default from
    // being negative.
    float last = 0;
    if (auto* tracks = Member(d, "tracks", K::Array, where)) {
      for (size_t i = 0; i < tracks->items.size(); ++i) {
        data->tracks.push_back(
            ReadTrack(tracks->items[i], where + ": tracks[" + std::to_string(i) + "]"));
        // ReadTrack guarantees at least one key and time order, so the last key is the track's
        // latest.
        last = std::max(last, data->tracks.back().keys.back().time);
      }
    }
    if (auto* events = Member(d, "events", K::Array, where)) {
      for (size_t i = 0; i < events->items.size(); ++i) {
        data->events.push_back(
            ReadEvent(events->items[i], where + ": events[" + std::to_string(i) + "]"));
        last = std::max(last, data->events.back().time);
      }
      // Stable, so events at the same time keep their order in the file and fire in it.
      std::stable_sort(data->events.begin(), data->events.end(),
                       [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    }
    data->length = last;
    // An explicit length wins, whether it is shorter or longer than the content.
    if (auto* l = Member(d, "length", K::Float, where)) {
      data->length = ClipNumber(*l, where + ": length");
      if (data->length < 0) throw ClipError(where + ": \"length\" cannot be negative");
    }
    return AnimationClip(std::move(data));
  } catch (const ClipError& e) {
    if (error) *error = e.what();
    return {};
  }
}

AnimationClip AnimationClip::Load(std::string_view name, std::string* error) {
  if (std::string bad = CheckContentName(name); !bad.empty()) {
    if (error) *error = bad;
    return {};
  }
  // The content directory is part of the cache key, so engines with different content do not get
  // each other's clips.
  std::string path = Engine::Current().contentDir() + "/animations/" + std::string(name) + ".json";
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  if (name.empty()) {
    if (error) *error = "a clip needs a name";
    return {};
  }
  DataValue data;
  std::string err;
  if (!SceneLoader::ReadFile(path, data, err)) {
    if (error) *error = err;
    return {};
  }
  // A clip that fails is not cached, so a corrected file is picked up by the next Load without
  // clearing anything.
  AnimationClip clip = FromData(data, std::string(name), path, &err);
  if (!clip) {
    if (error) *error = err;
    return {};
  }
  cache.emplace(path, clip);
  return clip;
}

// Clips already held keep their old data alive. A later Load makes new data, which compares
// unequal to them even if the file is unchanged.
void AnimationClip::ClearCache() { Cache().clear(); }

void ReadValue(const DataValue& v, AnimationClip& out, ReadContext& ctx) {
  if (v.kind == DataValue::Kind::Null) {
    out = {};
    return;
  }
  if (v.kind != DataValue::Kind::String) ctx.Fail("expected a clip name");
  std::string err;
  // On failure this has already replaced the output with an empty clip.
  out = AnimationClip::Load(v.s, &err);
  if (!out) ctx.Fail("clip \"" + v.s + "\": " + err);
}

}  // namespace bl
