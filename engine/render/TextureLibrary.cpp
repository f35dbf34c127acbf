/*
 * Keeps one process-wide store of pictures by name, making each from its recipe the first time it
 * is asked for. Peek finds or makes an entry, Get does the same and refills released pixels, and
 * Prefetch fills several entries from worker threads. One mutex guards the maps and the version
 * counter. An entry is not erased here, only overwritten in place, so a picture's address holds
 * while its pixels come and go.
 */
#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/render/PictureKit.h"

namespace bl {
namespace {
using namespace picture;
using Make = TextureLibrary::Recipe;

// A picture made, and the recipe it came from (empty for a picture defined at run time),
// kept so released pixels come back the same even if the name gets a new recipe.
struct Made {
  std::unique_ptr<ImageData> image;
  Make recipe;
  bool released = false;
};

// Guarded: the app warms pictures up on a worker while the window opens.
struct Cache {
  // Recursive because Get calls Peek with the lock held, and a recipe run by Peek may ask for
  // another picture on the same thread.
  std::recursive_mutex mutex;
  std::map<std::string, Made, std::less<>> made;
  // The engine's own pictures (fallbacks and the default particle); the game defines the rest.
  std::map<std::string, Make, std::less<>> recipes = {
      // Surfaces
      {"white", [] { return Solid(Grey(1.f)); }},
      {"black", [] { return Solid(Grey(0.f)); }},
      {"grey", [] { return Solid(Grey(0.5f)); }},
      {"checker",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           // Eight cells a side, 8 pixels each: uv (0.2, 0.1) falls in cell (1, 0), the sum is odd
           // and the lighter grey is used.
           int c = (static_cast<int>(uv.x * 8) + static_cast<int>(uv.y * 8)) % 2;
           return Grey(c ? 0.95f : 0.6f);
         });
       }},
      // the default particle
      {"soft_dot",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           float d = glm::length(uv - vec2(0.5f)) * 2.f;
           float a = std::clamp(1.f - d, 0.f, 1.f);
           // Eases the fall-off at both ends: a = 0.25 gives 0.156, 0.5 gives 0.5 and 1 stays 1.
           return Grey(1.f, a * a * (3 - 2 * a));
         });
       }},
  };
  uint64_t versions = 1;
};
Cache& TheCache() {
  static Cache c;
  return c;
}
}  // namespace

glm::vec4 ImageData::Pixel(int x, int y) const {
  // Coordinates past an edge read the edge pixel, so x = -1 gives column 0. The pixels must be
  // present and the picture at least 1 x 1.
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  size_t i = static_cast<size_t>(y * width + x) * 4;
  return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

const ImageData* TextureLibrary::Peek(std::string_view name) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  auto it = c.made.find(name);
  if (it != c.made.end()) return it->second.image.get();
  auto r = c.recipes.find(name);
  if (r == c.recipes.end()) return nullptr;
  auto img = std::make_unique<ImageData>(r->second());
  // The counter starts at 1, so the first picture gets 2 and 0 stays free for VersionOf to mean
  // not made.
  img->version = ++c.versions;
  return c.made.emplace(std::string(name), Made{std::move(img), r->second}).first->second.image.get();
}

const ImageData* TextureLibrary::Get(std::string_view name) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  const ImageData* img = Peek(name);
  auto it = c.made.find(name);
  if (img && it->second.released) {
    // Only the bytes are put back; size, border, version and address stay, so holders need not
    // notice. The entry's own recipe is used, as the one in recipes may have been replaced.
    it->second.image->rgba = it->second.recipe().rgba;
    it->second.released = false;
  }
  return img;
}

void TextureLibrary::ReleasePixels(std::string_view name) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  auto it = c.made.find(name);
  if (it == c.made.end() || !it->second.recipe || it->second.released) return;
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(it->second.image->rgba);
  it->second.released = true;
}

void TextureLibrary::Define(std::string name, ImageData image) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  image.version = ++c.versions;
  auto it = c.made.find(name);
  if (it != c.made.end()) {
    *it->second.image = std::move(image);  // keeps pointers handed out valid
    // With no recipe ReleasePixels leaves this picture alone, since the old recipe would bring
    // back the old pixels.
    it->second.recipe = nullptr;
    it->second.released = false;
  } else {
    c.made.emplace(std::move(name), Made{std::make_unique<ImageData>(std::move(image)), nullptr});
  }
}

void TextureLibrary::DefineRecipe(std::string name, Recipe recipe) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  c.recipes[std::move(name)] = std::move(recipe);
}

void TextureLibrary::Prefetch(const std::vector<std::string>& names) {
  Cache& c = TheCache();
  std::vector<std::pair<std::string, Make>> todo;
  std::unique_lock<std::recursive_mutex> lock(c.mutex);
  for (const auto& n : names) {
    if (c.made.count(n)) continue;
    auto r = c.recipes.find(n);
    if (r == c.recipes.end()) continue;
    bool dup = false;
    for (auto& [m, _] : todo) dup = dup || m == n;
    if (!dup) todo.emplace_back(n, r->second);
  }
  // Unlocked while the recipes run, or a worker whose recipe asks for a picture would wait on this
  // thread for ever.
  lock.unlock();
  // Recipes are pure functions of their name: safe to run side by side.
#ifdef BAYLINE_NO_THREADS
  const size_t workers = 1;
#else
  const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
#endif
  if (todo.size() < 2 || workers < 2) {
    for (auto& [n, _] : todo) Get(n);
    return;
  }
  std::vector<ImageData> made(todo.size());
  std::vector<std::future<void>> jobs;
  // Hands each index to one worker, so no two write the same slot of made.
  std::atomic<size_t> next{0};
  for (size_t w = 0; w < std::min(workers, todo.size()); ++w) {
    jobs.push_back(std::async(std::launch::async, [&] {
      for (size_t i = next++; i < todo.size(); i = next++) made[i] = todo[i].second();
    }));
  }
  for (auto& j : jobs) j.get();
  lock.lock();
  for (size_t i = 0; i < todo.size(); ++i) {
    if (c.made.count(todo[i].first)) continue;  // made meanwhile by another caller
    auto img = std::make_unique<ImageData>(std::move(made[i]));
    img->version = ++c.versions;
    c.made.emplace(todo[i].first, Made{std::move(img), std::move(todo[i].second)});
  }
}

uint64_t TextureLibrary::VersionOf(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(TheCache().mutex);
  auto& made = TheCache().made;
  auto it = made.find(name);
  return it == made.end() ? 0 : it->second.image->version;
}

bool TextureLibrary::Has(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(TheCache().mutex);
  return TheCache().made.count(name) || TheCache().recipes.count(name);
}

std::vector<std::string> TextureLibrary::Names() {
  std::lock_guard<std::recursive_mutex> lock(TheCache().mutex);
  std::vector<std::string> out;
  for (auto& [n, _] : TheCache().recipes) out.push_back(n);
  for (auto& [n, _] : TheCache().made) {
    // Skips names already listed from recipes, so each appears once.
    if (!TheCache().recipes.count(n)) out.push_back(n);
  }
  return out;
}

}  // namespace bl
