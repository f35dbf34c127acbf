/*
 * Writes the engine's state as JSON by appending to one string. DumpState writes the frame and
 * scene fields, has DumpObject walk the tree from each root, then adds the store, the sounds and a
 * random draw. One `first` flag goes by reference through the whole walk, so nested objects come
 * out as a single flat list with commas in the right places. Each object takes one line, so a text
 * search can cut out the line of one path.
 */
#include "app/StateDump.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"

namespace bl {
namespace {

std::string Quote(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          out += fmt::format("\\u{:04x}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity: a value gone wrong is written as null, so the dump still
// parses and the fault shows where it is.
std::string Num(double v) { return std::isfinite(v) ? fmt::format("{}", v) : "null"; }
// A separate overload, because a float widened to double would show its rounding: 0.1f prints as
// 0.1 here, but as 0.10000000149011612 through the other one.
std::string Num(float v) { return std::isfinite(v) ? fmt::format("{}", v) : "null"; }
std::string Vec(glm::vec3 v) { return fmt::format("[{},{},{}]", Num(v.x), Num(v.y), Num(v.z)); }

// The value lies in a four-part vector whatever its kind; the kind says how many parts count.
std::string Property(const PropertyValue& p) {
  switch (p.kind) {
    case PropertyValue::Kind::Float: return Num(p.v.x);
    case PropertyValue::Kind::Vec2: return fmt::format("[{},{}]", Num(p.v.x), Num(p.v.y));
    case PropertyValue::Kind::Vec3: return Vec(glm::vec3(p.v));
    case PropertyValue::Kind::Color:
      return fmt::format("[{},{},{},{}]", Num(p.v.x), Num(p.v.y), Num(p.v.z), Num(p.v.w));
  }
  // For a kind without a case above; null keeps the dump parseable.
  return "null";
}

void DumpObject(const GameObject& go, std::string& out, bool& first) {
  // Returns before the comma and before the children, so the whole subtree is left out and the
  // list stays well formed.
  if (go.pendingDestroy()) return;
  if (!first) out += ",\n";
  first = false;
  const Transform& t = go.transform();
  out += fmt::format("  {{\"path\":{},\"active\":{},\"position\":{},\"rotation\":{},\"scale\":{}",
                     Quote(go.path()), go.activeInHierarchy(), Vec(t.position()), Vec(t.eulerAngles()),
                     Vec(t.localScale()));
  // Widgets: where they lie on screen, in pixels from the top-left as a screenshot shows them
  // (so scripts and tests can aim a click at one).
  if (UIPlacement place; UILayout::Placement(go, place)) {
    // The extremes are swapped so that the first corner replaces both. Taking all corners gives a
    // turned widget the upright box around it.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (glm::vec2 c : place.corners()) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    // The corners count y upwards and the dump counts it downwards. On a screen 720 high, a widget
    // from y 600 to 700 gets a top of 20 and a height of 100.
    out += fmt::format(",\"rect\":[{},{},{},{}]", Num(lo.x), Num(static_cast<float>(Screen::height()) - hi.y),
                       Num(hi.x - lo.x), Num(hi.y - lo.y));
  }
  out += ",\"components\":[";
  bool firstComponent = true;
  for (const auto& c : go.components()) {
    // The transform is already written as the object's position, rotation and scale.
    if (c->pendingDestroy() || dynamic_cast<const Transform*>(c.get())) continue;
    if (!firstComponent) out += ",";
    firstComponent = false;
    out += fmt::format("{{\"type\":{}", Quote(c->typeName()));
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) out += fmt::format(",\"enabled\":{}", b->enabled());
    static const char* props[] = {"fillAmount", "color", "alpha", "anchoredPosition", "sizeDelta", "fontSize",
                                  "volume", "pitch", "intensity", "emission", "textureOffset", "width"};
    // Each component is asked for every name and writes just those it answers to, so the keys
    // differ between types.
    for (const char* name : props) {
      PropertyValue v;
      if (c->GetProperty(name, v)) out += fmt::format(",{}:{}", Quote(name), Property(v));
    }
    if (auto* text = dynamic_cast<const Text*>(c.get())) out += fmt::format(",\"text\":{}", Quote(text->text()));
    if (auto* ps = dynamic_cast<const ParticleSystem*>(c.get())) {
      out += fmt::format(",\"particles\":{},\"playing\":{}", ps->particleCount(), ps->isPlaying());
    }
    if (auto* src = dynamic_cast<const AudioSource*>(c.get())) out += fmt::format(",\"playing\":{}", src->isPlaying());
    if (auto* cam = dynamic_cast<const Camera*>(c.get())) {
      out += fmt::format(",\"fieldOfView\":{},\"farClipPlane\":{}", Num(cam->fieldOfView), Num(cam->farClipPlane));
    }
    out += "}";
  }
  out += "]}";
  // Children follow after the parent's closing brace, not inside it; their paths carry the
  // hierarchy.
  for (const GameObject* child : go.children()) DumpObject(*child, out, first);
}
}  // namespace

std::string DumpState(Engine& engine) {
  std::string out = "{\n";
  const TimeState& time = engine.time();
  out += fmt::format("\"frame\":{},\n\"time\":{},\n\"timeScale\":{},\n\"scene\":{},\n", time.frameCount,
                     Num(time.time), Num(time.timeScale), Quote(engine.scenes().GetActiveScene().name));
  out += "\"objects\":[\n";
  bool first = true;
  for (const GameObject* root : engine.world().roots()) DumpObject(*root, out, first);
  out += "\n],\n\"store\":{";
  bool firstKey = true;
  for (const auto& e : engine.store().All()) {
    if (!firstKey) out += ",";
    firstKey = false;
    // The quotes keep the text "5" apart from the number 5.
    out += Quote(e.key) + ":" + (e.isString ? Quote(e.stringValue) : std::to_string(e.intValue));
  }
  out += "},\n\"sounds\":[";
  // Without a mixer the list is written empty, so the key is there in every dump.
  if (auto* mixer = engine.FindExtension<AudioMixer>()) {
    bool firstSound = true;
    for (const PlayedSound& s : mixer->played()) {
      if (!firstSound) out += ",";
      firstSound = false;
      out += fmt::format("{{\"clip\":{},\"source\":{},\"volume\":{}}}", Quote(s.clip), Quote(s.source), Num(s.volume));
    }
  }
  // The generator's next draw, taken from a copy so that a dump in mid-run changes nothing.
  Random next = engine.random();
  // Two runs that look alike but have drawn a different number of random values can be told apart
  // by this.
  out += "],\n\"random\":" + std::to_string(next.Range(0, 1000000)) + "\n}\n";
  return out;
}

}  // namespace bl
