#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataValue.h"

namespace bl {

class GameObject;
class World;

// Builds objects from scene or prefab data. A scene file:
//
//   {"objects": [
//     {"name": "Canvas", "id": "canvas", "tag": "UI", "active": true,
//      "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": 1,
//      "components": [{"type": "Image", "id": "bar", "enabled": true, "fillAmount": 0.5}],
//      "children": [ ... ]},
//     {"prefab": "cars/hatchback", "name": "Car 1", "position": [3, 0, 0],
//      "set": {"Body:MeshRenderer": {"color": "#ff0000"}}}
//   ]}
//
// References are strings: an "id" given to an object or component in the same file (ids
// inside a prefab are local to each instance), else a path of names from a root of the
// scene ("Canvas/Panel/Button"). Errors name the file, the object path and the field.
//
// Generated objects: an object written as {"KEY": value, ...} where KEY is a registered
// expander is replaced by what the expander makes of it (the game builds its levels from
// their own files this way), and built as if written in the scene, so its references
// reach the scene's ids. An object may carry "source": "file" to have errors inside it
// named after that file. Content files may hold // and /* */ comments.
class SceneLoader {
 public:
  // Fills `out` with one object (or false with a one-line `error`).
  using Expander = std::function<bool(const DataValue& value, DataValue& out, std::string& error)>;
  static void RegisterExpander(std::string key, Expander expander);

  struct Result {
    bool ok = false;
    std::string error;
    std::vector<GameObject*> roots;  // dormant until World::Activate
  };

  // Limits of content files: their size, how deep objects nest (prefabs included), and how
  // many objects one load makes (expanders and prefabs multiply a small file's objects).
  static constexpr uint64_t kMaxFileBytes = 32u << 20;
  static constexpr size_t kMaxObjectDepth = 64;
  static constexpr size_t kMaxObjects = 100000;
  // Bytes of data one load may copy out of prefabs and expanders (prefabs that include each
  // other copy a small file's text many times over); the busiest scene copies about 4 MiB.
  static constexpr uint64_t kMaxLoadBytes = 64u << 20;

  // Builds dormant objects for scene `handle`.
  static Result Build(const DataValue& data, const std::string& file, int handle, World& world);
  // Reads and parses a content file; false with a message on failure. Only a regular file
  // up to kMaxFileBytes is read.
  static bool ReadFile(const std::string& path, DataValue& out, std::string& error);
  static bool ReadText(const std::string& path, std::string& out, std::string& error,
                       uint64_t maxBytes = kMaxFileBytes);
  // A prefab instantiated at run time, active at once; null (and a log line) on error.
  static GameObject* InstantiatePrefab(std::string_view name, GameObject* parent = nullptr);
  // Forgets parsed prefabs (content reloads, tests).
  static void ClearPrefabCache();
};

}  // namespace bl
