/*
 * Builds meshes by name on demand and keeps them. Define stores a recipe, and the first Get of
 * that name runs it on a fresh MeshBuilder and caches the finished data. Later Gets return the
 * same pointer. Recipes, cache and replaced meshes live in one registry behind one mutex, which
 * each public function takes.
 */
#include "engine/render/MeshLibrary.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/MeshBuilder.h"

namespace bl {
namespace {

struct Registry {
  std::mutex mutex;
  // The transparent comparator lets a string_view be looked up without building a string.
  std::map<std::string, MeshLibrary::Recipe, std::less<>> recipes;
  std::map<std::string, std::unique_ptr<MeshData>, std::less<>> cache;
  std::vector<std::unique_ptr<MeshData>> replaced;  // still drawn by whoever holds them

  Registry() {
    // The primitives; everything else is defined by the game.
    recipes = {
        {"box",
         [](MeshBuilder& b) {
           b.Box({0, 0, 0}, {1, 1, 1});
         }},
        {"cube",
         [](MeshBuilder& b) {
           b.Box({0, 0, 0}, {1, 1, 1});
         }},
        {"plane",
         [](MeshBuilder& b) {
           // Corners may be listed in either direction, because the builder orders each triangle
           // by the outward vector given last.
           b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                  {0, 1, 0});
         }},
        {"quad",
         [](MeshBuilder& b) {
           b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0},
                  {0, 0, -1});
         }},
        {"cylinder", [](MeshBuilder& b) { b.Frustum(-1, 1, 0.5f, 0.5f, 16, true, true); }},
        {"cone", [](MeshBuilder& b) { b.Frustum(0, 1, 0.5f, 0.f, 16, true, false); }},
        {"sphere",
         [](MeshBuilder& b) {
           b.Sphere({0, 0, 0}, 0.5f, 14, 9);
         }},
        {"capsule",
         [](MeshBuilder& b) {
           // The side runs from -0.5 to 0.5 and the half spheres add 0.5 at each end, giving the
           // height of 2. It needs no caps, as the half spheres close it, and all three use 14
           // segments so that the rims meet.
           b.Frustum(-0.5f, 0.5f, 0.5f, 0.5f, 14, false, false);
           b.Sphere({0, 0.5f, 0}, 0.5f, 14, 4, 0.f, 90.f);
           b.Sphere({0, -0.5f, 0}, 0.5f, 14, 4, -90.f, 0.f);
         }},
    };
  }
};

Registry& TheRegistry() {
  static Registry r;
  return r;
}

}  // namespace

void MeshLibrary::Define(std::string name, Recipe recipe) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  if (auto it = r.cache.find(name); it != r.cache.end()) {
    // Moving the unique_ptr passes on ownership without moving the mesh, so pointers handed out
    // earlier keep their address.
    r.replaced.push_back(std::move(it->second));
    r.cache.erase(it);
  }
  r.recipes[std::move(name)] = std::move(recipe);
}

const MeshData* MeshLibrary::Get(std::string_view name) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.cache.find(name);
  if (it != r.cache.end()) return it->second.get();
  auto rec = r.recipes.find(name);
  if (rec == r.recipes.end()) return nullptr;
  MeshBuilder b;
  // The recipe runs with the mutex held, so it must not call MeshLibrary itself: the mutex is not
  // recursive.
  rec->second(b);
  auto data = std::make_unique<MeshData>(b.Finish());
  return r.cache.emplace(std::string(name), std::move(data)).first->second.get();
}

bool MeshLibrary::Has(std::string_view name) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.recipes.find(name) != r.recipes.end() || r.cache.find(name) != r.cache.end();
}

std::vector<std::string> MeshLibrary::Names() {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> out;
  // Map order, so the names come out sorted, whether or not their meshes have been built.
  for (auto& [name, _] : r.recipes) out.push_back(name);
  return out;
}

}  // namespace bl
