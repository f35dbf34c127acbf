#pragma once

namespace bl {

// How the player steers, shared by every car and kept across scene loads (the HUD's
// steering-method button and the tutorial set them). Neither set: the on-screen left and
// right buttons. The keyboard steers in every mode.
struct VehicleSettings {
  static inline bool steerWithWheel = false;  // the on-screen steering wheel
  static inline bool steerWithTilt = false;   // tilting the device
};

}  // namespace bl
