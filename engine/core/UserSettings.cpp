/*
 * Turns the entries of a key-value store into checked settings and back, and holds the one copy
 * the process uses. Read starts from the struct's defaults and replaces a field only with a value
 * that passes its check, while Write calls Read to learn what the store holds and commits just the
 * differences. LoadFromStore and Apply tie both to the current engine's store and end in
 * SetCurrent, which moves the revision that readers watch.
 */
#include "engine/core/UserSettings.h"

#include <atomic>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"

namespace bl {
namespace {

constexpr std::string_view kQuality = "Quality";
constexpr std::string_view kFullScreen = "FullScreen";
constexpr std::string_view kFrameCap = "FrameCap";
constexpr std::string_view kVsync = "Vsync";
constexpr std::string_view kMusicVolume = "MusicVolume";
constexpr std::string_view kEffectsVolume = "EffectsVolume";
constexpr std::string_view kMuteInBackground = "MuteInBackground";
constexpr std::string_view kLeftHanded = "LeftHanded";
constexpr std::string_view kTextSize = "TextSize";
constexpr std::string_view kColourBlind = "ColourBlind";
constexpr std::string_view kReducedMotion = "ReducedMotion";
constexpr std::string_view kHighContrast = "HighContrast";
constexpr std::string_view kLanguage = "Language";

UserSettings gCurrent;
// Starts at 1, so a reader that begins by remembering 0 sees a change on its first look.
std::atomic<uint64_t> gRevision{1};

// Both bounds are inclusive, and a value outside them gives the default instead of being clamped:
// a stored volume of -5 with bounds 0..100 reads as 100, not 0.
int IntOr(const KeyValueStore& s, std::string_view key, int def, int lo, int hi) {
  if (!s.HasKey(key)) return def;
  const int v = s.GetInt(key, def);
  return v < lo || v > hi ? def : v;
}

bool BoolOr(const KeyValueStore& s, std::string_view key, bool def) {
  return s.HasKey(key) ? s.GetInt(key, def ? 1 : 0) != 0 : def;
}

// A language code is a few lower-case letters ("en", "fr"): it names a catalogue file.
bool LanguageCode(const std::string& code) {
  if (code.empty() || code.size() > 8) return false;
  for (char c : code) {
    if (c < 'a' || c > 'z') return false;
  }
  return true;
}

}  // namespace

UserSettings UserSettings::Read(const KeyValueStore& store) {
  UserSettings s;
  // The bounds 0..3 mirror the enumerators of Quality and must grow with them, or a newly added
  // value would be saved and then read back as the default.
  s.quality = static_cast<Quality>(IntOr(store, kQuality, static_cast<int>(s.quality), 0, 3));
  s.fullscreen = BoolOr(store, kFullScreen, s.fullscreen);
  s.frameCap = static_cast<FrameCap>(IntOr(store, kFrameCap, static_cast<int>(s.frameCap), 0, 2));
  s.vsync = BoolOr(store, kVsync, s.vsync);
  s.musicVolume = IntOr(store, kMusicVolume, s.musicVolume, 0, 100);
  s.effectsVolume = IntOr(store, kEffectsVolume, s.effectsVolume, 0, 100);
  s.muteInBackground = BoolOr(store, kMuteInBackground, s.muteInBackground);
  s.leftHanded = BoolOr(store, kLeftHanded, s.leftHanded);
  const int text = IntOr(store, kTextSize, s.textSize, 100, 150);
  // IntOr lets through the whole range 100..150, but only three sizes exist, so 110 or 140 falls
  // back to 100.
  s.textSize = text == 125 || text == 150 ? text : 100;
  s.colourBlind = BoolOr(store, kColourBlind, s.colourBlind);
  s.reducedMotion = BoolOr(store, kReducedMotion, s.reducedMotion);
  s.highContrast = BoolOr(store, kHighContrast, s.highContrast);
  if (std::string lang = store.GetString(kLanguage); LanguageCode(lang)) s.language = lang;
  return s;
}

void UserSettings::Write(KeyValueStore& store) const {
  const UserSettings old = Read(store);
  std::vector<KeyValueStore::Change> changes;
  auto put = [&](std::string_view key, int now, int was) {
    // Read fills an absent key with its default, so comparing values alone cannot tell "absent"
    // from "stored as the default"; the HasKey test gets such keys written too.
    if (now != was || !store.HasKey(key)) changes.push_back(KeyValueStore::Change::Int(key, now));
  };
  put(kQuality, static_cast<int>(quality), static_cast<int>(old.quality));
  put(kFullScreen, fullscreen, old.fullscreen);
  put(kFrameCap, static_cast<int>(frameCap), static_cast<int>(old.frameCap));
  put(kVsync, vsync, old.vsync);
  put(kMusicVolume, musicVolume, old.musicVolume);
  put(kEffectsVolume, effectsVolume, old.effectsVolume);
  put(kMuteInBackground, muteInBackground, old.muteInBackground);
  put(kLeftHanded, leftHanded, old.leftHanded);
  put(kTextSize, textSize, old.textSize);
  put(kColourBlind, colourBlind, old.colourBlind);
  put(kReducedMotion, reducedMotion, old.reducedMotion);
  put(kHighContrast, highContrast, old.highContrast);
  if (language != old.language || !store.HasKey(kLanguage)) {
    changes.push_back({std::string(kLanguage), language});
  }
  // One transaction: a screen's worth of choices is saved whole or not at all.
  if (!changes.empty()) store.Commit(changes);
}

const UserSettings& UserSettings::Current() { return gCurrent; }

void UserSettings::SetCurrent(const UserSettings& s) {
  gCurrent = s;
  // Moves on each call, even when the new settings equal the old ones.
  ++gRevision;
}

void UserSettings::LoadFromStore() { SetCurrent(Read(Engine::Current().store())); }

void UserSettings::Apply(const UserSettings& s) {
  s.Write(Engine::Current().store());
  SetCurrent(s);
}

uint64_t UserSettings::revision() { return gRevision.load(); }

int UserSettings::frameCapFps(int displayHz) const {
  switch (frameCap) {
    case FrameCap::Fps30: return 30;
    case FrameCap::Fps60: return 60;
    // A display rate of zero or less counts as unknown and gives 60.
    case FrameCap::Display: return displayHz > 0 ? displayHz : 60;
  }
  return 60;
}

}  // namespace bl
