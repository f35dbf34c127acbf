#pragma once
#include <cstdint>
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

// The pictures the game draws, by name, all made procedurally on first use (no art files):
//
// Surfaces (tiling): white, black, grey, checker, asphalt, road (asphalt with edge lines
//   and a dashed centre line, u across, v along), lane_markings (white dashes, cut out),
//   grass, dirt, concrete, pavement, kerb (red and white blocks along v), brick, building
//   (a facade with windows), wood, metal, hazard (yellow and black), barrier (red and
//   white), chevrons (cut-out arrows along v, for path lines).
// Particles: soft_dot, smoke, spark.
// Sprites (white parts take the widget's colour): panel, panel_outline, button, btn_green,
//   btn_red, btn_blue, btn_yellow, btn_orange, btn_grey, bar, rounded, circle, ring, round_button,
//   star, star_full, star_empty, lock, coin, arrow_left, arrow_right, arrow_up, arrow_down,
//   steering_wheel, pedal_gas, pedal_brake, gear, gear_stick, settings, pause, play, home,
//   restart, next, close, check, sound_on, sound_off, camera, menu, info, shine, highlight,
//   car_icon, hand, horn, handbrake, shadow, gradient.
// Panels and buttons are sliced: their rounded corners keep their size however the widget
// is stretched. Thread-safe (pictures may be made ahead on a worker).
struct TextureLibrary {
  // Null when there is no picture of that name.
  static const ImageData* Get(std::string_view name);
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

}  // namespace bl
