#pragma once
// The names content may use for what it draws and plays, taken from the real lists (the
// libraries the game defines, the files of content/), and a mutator that swaps a string of
// the input for one of them or for a near miss of one: random bytes seldom spell "cone", so
// without it a name the game lacks is never tried where a name is expected.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureLibrary.h"
#include "engine/ui/Image.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace bl::fuzz {

// Every file name under content/<folder>, without ".json", as content names it.
inline void AddFiles(std::vector<std::string>& out, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path root = fs::path(BAYLINE_CONTENT_DIR) / folder;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    std::string rel = fs::relative(it->path(), root, ec).replace_extension().string();
    if (!ec) out.push_back(rel);
  }
}

// Meshes, pictures, prefabs, clips and levels of the shipped game (the libraries are filled
// once the game's modules are registered).
inline const std::vector<std::string>& AssetNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = MeshLibrary::Names();
    for (auto& n : TextureLibrary::Names()) out.push_back(n);
    AddFiles(out, "prefabs");
    AddFiles(out, "animations");
    AddFiles(out, "levels");
    return out;
  }();
  return names;
}

// A name near a real one: a letter changed, one added, a path out of content/.
inline std::string NearMiss(const std::string& name, std::minstd_rand& rng) {
  switch (rng() % 4) {
    case 0: return name + "_";
    case 1: {
      std::string s = name;
      if (!s.empty()) s[rng() % s.size()] ^= 0x20;  // case, or a space for a letter
      return s;
    }
    case 2: return "../../etc/passwd";
    default: return name.substr(0, name.size() / 2);
  }
}

// Replaces the body of one JSON string of the input with a real name, or a near miss of
// one; otherwise (or when there is none) libFuzzer's own mutation.
inline size_t MutateNames(uint8_t* data, size_t size, size_t maxSize, unsigned seed,
                          const std::vector<std::string>& names = AssetNames()) {
  std::minstd_rand rng(seed);
  if (names.empty() || rng() % 3 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  std::vector<std::pair<size_t, size_t>> strings;  // [begin, end) of each string's body
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '"') continue;
    size_t j = i + 1;
    while (j < size && data[j] != '"' && data[j] != '\\') ++j;
    if (j >= size || data[j] != '"') break;
    strings.emplace_back(i + 1, j);
    i = j;
  }
  if (strings.empty()) return LLVMFuzzerMutate(data, size, maxSize);
  const auto [begin, end] = strings[rng() % strings.size()];
  std::string name = names[rng() % names.size()];
  if (rng() % 2) name = NearMiss(name, rng);
  const size_t newSize = size - (end - begin) + name.size();
  if (newSize > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
  std::memmove(data + begin + name.size(), data + end, size - end);
  std::memcpy(data + begin, name.data(), name.size());
  return newSize;
}

// A scene that loaded draws what it names: a mesh, texture or sprite name the game lacks
// would have drawn nothing with nothing said. Traps on the first that does not.
inline void CheckDrawsWhatItNames(World& world) {
  for (MeshRenderer* m : world.FindObjectsOfType<MeshRenderer>(true)) {
    if (!MeshLibrary::Has(m->mesh) || !KnownPicture(m->material.texture)) __builtin_trap();
  }
  for (LineRenderer* l : world.FindObjectsOfType<LineRenderer>(true)) {
    if (!KnownPicture(l->texture)) __builtin_trap();
  }
  for (Image* i : world.FindObjectsOfType<Image>(true)) {
    if (!KnownPicture(i->sprite.name)) __builtin_trap();
    if (!(i->fillAmount() >= 0.f && i->fillAmount() <= 1.f)) __builtin_trap();
  }
}

}  // namespace bl::fuzz
