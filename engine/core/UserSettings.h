#pragma once
#include <cstdint>
#include <string>

namespace bl {

class KeyValueStore;

// What the player chose on the settings screen, kept in the progress store. One copy is
// current for the whole process: the game, the renderer and the app read it, the settings
// screen changes it, and `revision()` tells readers that something changed so they apply
// it at once.
struct UserSettings {
  enum class Quality : int32_t { Low = 0, Medium = 1, High = 2, Auto = 3 };
  enum class FrameCap : int32_t { Fps30 = 0, Fps60 = 1, Display = 2 };

  Quality quality = Quality::Auto;
  bool fullscreen = false;
  FrameCap frameCap = FrameCap::Fps60;
  bool vsync = true;
  int musicVolume = 100;    // 0..100
  int effectsVolume = 100;  // 0..100
  bool muteInBackground = true;
  bool leftHanded = false;  // the steering on the right, the pedals on the left
  int textSize = 100;       // 100, 125 or 150 (%)
  bool colourBlind = false;  // lamps and the goal also differ by shape
  bool reducedMotion = false;  // no camera shake, no screen flash
  bool highContrast = false;
  std::string language = "en";

  bool operator==(const UserSettings&) const = default;

  // The store's keys ("Quality", "FullScreen", ...); absent or senseless values read as
  // the defaults above.
  static UserSettings Read(const KeyValueStore& store);
  // Writes the values that differ from what the store holds.
  void Write(KeyValueStore& store) const;

  static const UserSettings& Current();
  // Makes `s` current and bumps the revision; does not write the store.
  static void SetCurrent(const UserSettings& s);
  // Reads the current engine's store into the current settings.
  static void LoadFromStore();
  // Makes `s` current and writes it to the current engine's store.
  static void Apply(const UserSettings& s);
  static uint64_t revision();

  // Helpers for readers.
  float textScale() const { return static_cast<float>(textSize) / 100.f; }
  int frameCapFps(int displayHz) const;
};

}  // namespace bl
