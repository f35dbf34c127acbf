/*
 * Resolves a sound name to its length. Find looks first among clips defined in code, then in the
 * table read from the content folder. Each table is parsed on first use and kept by path,
 * including a failed one, so a bad file is not read again until ClearCache. ReadValue uses the
 * same lookup for content and turns a miss into an error message.
 */
#include "engine/audio/AudioClip.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/scene/SceneLoader.h"

namespace bl {
namespace {
// When error is set, lengths is empty.
struct ClipTable {
  std::map<std::string, float, std::less<>> lengths;
  std::string error;  // why the table could not be read
};

struct Tables {
  std::map<std::string, ClipTable> byPath;
  std::map<std::string, float, std::less<>> defined;
};

// A function-local static is built on first use, so Define also works from another file's static
// initializer.
Tables& T() {
  static Tables t;
  return t;
}

ClipTable Load(const std::string& path) {
  ClipTable table;
  DataValue data;
  std::string err;
  if (!SceneLoader::ReadFile(path, data, err)) {
    table.error = err;
    return table;
  }
  const DataValue* clips = data.find("clips");
  if (!clips || clips->kind != DataValue::Kind::Array) {
    table.error = path + ": expected {\"clips\": [...]}";
    return table;
  }
  for (size_t i = 0; i < clips->items.size(); ++i) {
    const DataValue& c = clips->items[i];
    const DataValue* name = c.find("name");
    const DataValue* length = c.find("length");
    // The range test is negated as a whole so that NaN, which fails every comparison, is rejected
    // too.
    if (!name || name->kind != DataValue::Kind::String || name->s.empty() || !length ||
        !length->isNumber() || !(length->number() >= 0 && length->number() <= 86400)) {
      table.error = path + ": clip " + std::to_string(i) + " needs a name and a length (seconds, from 0 to 86400)";
      // One bad entry voids the whole table, so no lookup works from a half-read file.
      table.lengths.clear();
      return table;
    }
    // A repeated name keeps its last length.
    table.lengths[name->s] = static_cast<float>(length->number());
  }
  return table;
}

const ClipTable& CurrentTable() {
  // Without a running engine the content folder fixed at build time is used.
  std::string path =
      (Engine::HasCurrent() ? Engine::Current().contentDir() : std::string(BAYLINE_CONTENT_DIR)) +
      "/audio/clips.json";
  auto& tables = T().byPath;
  auto it = tables.find(path);
  if (it == tables.end()) it = tables.emplace(path, Load(path)).first;
  return it->second;
}
}  // namespace

std::optional<AudioClip> AudioClip::Find(std::string_view name) {
  // An empty name means no sound and is a valid result, unlike an unknown one.
  if (name.empty()) return AudioClip{};
  auto& defined = T().defined;
  if (auto it = defined.find(name); it != defined.end()) return AudioClip{it->first, it->second};
  const ClipTable& table = CurrentTable();
  if (auto it = table.lengths.find(name); it != table.lengths.end()) {
    return AudioClip{it->first, it->second};
  }
  return std::nullopt;
}

void AudioClip::Define(std::string name, float length) { T().defined[std::move(name)] = length; }

// Clips from Define stay, but references returned by CurrentTable become invalid.
void AudioClip::ClearCache() { T().byPath.clear(); }

void ReadValue(const DataValue& v, AudioClip& out, ReadContext& ctx) {
  if (v.kind == DataValue::Kind::Null) {
    out = {};
    return;
  }
  if (v.kind != DataValue::Kind::String) ctx.Fail("expected an audio clip name");
  if (auto clip = AudioClip::Find(v.s)) {
    out = *clip;
    return;
  }
  const ClipTable& table = CurrentTable();
  // An unreadable table is reported as the cause, since otherwise each name would merely look
  // unknown.
  if (!table.error.empty())
    ctx.Fail("audio clip \"" + v.s + "\": no clip table (" + table.error + ")");
  ctx.Fail("unknown audio clip \"" + v.s + "\"");
}

}  // namespace bl
