#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

// An RGBA8 picture, rows from the bottom up (texture coordinate (0, 0) is its first pixel).
struct ImageData {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Sliced sprites: the corners that keep their size, in pixels (left, bottom, right, top).
  glm::vec4 border{0.f};
  bool repeat = false;   // surfaces tile; sprites clamp at their edges
  uint64_t version = 1;  // changes when the picture is replaced

  glm::vec4 Pixel(int x, int y) const;  // 0..1
};

// Pictures by name, made from recipes on first use (no art files). The engine defines only
// its fallbacks (white, black, grey, checker) and the default particle (soft_dot); the game defines
// its surfaces, particles and sprites (game/art) with the drawing kit of PictureKit.h. Thread-safe
// (pictures may be made ahead on a worker).
struct TextureLibrary {
  using Recipe = std::function<ImageData()>;
  // Adds a recipe, made on first use. Pictures already made keep their pixels.
  static void DefineRecipe(std::string name, Recipe recipe);
  // Null when there is no picture of that name. Pixels released after an upload are made
  // again here, the same as before and with the same version.
  static const ImageData* Get(std::string_view name);
  // Like Get, but for its size, border and version only: the pixels may be released (empty).
  static const ImageData* Peek(std::string_view name);
  // Frees the pixels of a made picture once they are on the GPU, when its recipe can make
  // them again; a picture defined at run time keeps them (nothing could make it again).
  static void ReleasePixels(std::string_view name);
  // A picture made at run time (a simulated ad, a captured photo); replaces one of the same
  // name, procedural ones included.
  static void Define(std::string name, ImageData image);
  static bool Has(std::string_view name);
  // Makes the procedural pictures of these names that are not made yet, several at once on
  // worker threads (a scene's first frame needs a dozen; one by one they cost ~5 ms each).
  static void Prefetch(const std::vector<std::string>& names);
  // The version of a picture already made, or 0; makes nothing.
  static uint64_t VersionOf(std::string_view name);
  static std::vector<std::string> Names();
};

// Content naming a picture: "" (none) or one of the library, as a message says it.
inline bool KnownPicture(std::string_view name) { return name.empty() || TextureLibrary::Has(name); }
inline constexpr const char* kPictureLimit = "a picture of the game, such as \"white\" or \"coin\"";

}  // namespace bl
