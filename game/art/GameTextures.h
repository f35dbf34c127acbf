#pragma once

namespace bl {

// Defines the game's pictures in TextureLibrary:
//
// Surfaces (tiling): asphalt, road (asphalt with edge lines
//   and a dashed centre line, u across, v along), lane_markings (white dashes, cut out),
//   grass, dirt, concrete, pavement, kerb (red and white blocks along v), brick, building
//   (a facade with windows), wood, metal, hazard (yellow and black), barrier (red and
//   white), chevrons (cut-out arrows along v, for path lines).
// Particles: smoke, spark.
// Sprites (white parts take the widget's colour): panel, panel_outline, button, btn_green,
//   btn_red, btn_blue, btn_yellow, btn_orange, btn_grey, bar, rounded, circle, ring, round_button,
//   star, star_full, star_empty, lock, coin, arrow_left, arrow_right, arrow_up, arrow_down,
//   steering_wheel, pedal_gas, pedal_brake, gear, gear_stick, settings, pause, play, home,
//   restart, next, close, check, sound_on, sound_off, camera, menu, info, shine, highlight,
//   car_icon, hand, horn, handbrake, shadow, gradient.
// Panels and buttons are sliced: their rounded corners keep their size however the widget
// is stretched.
void RegisterGameTextures();

}  // namespace bl
