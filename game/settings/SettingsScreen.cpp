/*
 * Shows the player's settings page by page and changes them one step at a time. A button passes a
 * setting's name to Next or Previous; Step changes a copy of the current settings, applies it as a
 * whole, and Refresh rewrites the value labels. Update compares revision numbers, so a change made
 * elsewhere shows up too. The names tie Settings, Step, ValueOf and the row objects in the prefab
 * together, so a new setting has to be added to all of them. The steering method is kept apart, in
 * PlayerPrefs.
 */
#include "game/settings/SettingsScreen.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/UserSettings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/MessageCatalogue.h"
#include "engine/ui/Text.h"
#include "game/common/ProgressKeys.h"
#include "packages/vehicle/VehicleSettings.h"
#include "services/Device.h"

namespace bl {
namespace {

// These are also the names of the objects under Window/Pages and Window/Tabs, so renaming one here
// means renaming it in the prefab.
constexpr const char* kPages[] = {"Graphics", "Sound", "Controls", "Accessibility", "Language"};
// ValueOf indexes this and the next list with the enum's number, so their order must follow the
// enums, and their lengths the counts 4 and 3 that Step passes to Cycle.
constexpr std::array<const char*, 4> kQuality = {"Low", "Medium", "High", "Auto"};
constexpr std::array<const char*, 3> kFrameCap = {"30", "60", "Display"};
constexpr std::array<const char*, 3> kControls = {"Buttons", "Wheel", "Tilt"};
constexpr int kVolumeStep = 10;

// Wraps at both ends. In C++ the remainder of a negative number is negative, hence the second
// step: from 0 back by 1 of 4, -1 % 4 is -1, plus 4 is 3. The count must not be 0.
int Cycle(int value, int direction, int count) { return ((value + direction) % count + count) % count; }

const char* OnOff(bool on) { return on ? "On" : "Off"; }

// Steering methods this device offers: tilt only with a sensor to tilt.
int ControlCount() { return Device::HasTiltSensor() ? 3 : 2; }

// Saves the choice and switches the steering flags at once; 0, the buttons, leaves both flags off.
void ApplyControls(int value) {
  PlayerPrefs::SetInt(keys::Controls, value);
  VehicleSettings::steerWithWheel = value == 1;
  VehicleSettings::steerWithTilt = value == 2;
}

}  // namespace

const std::vector<std::string>& SettingsScreen::Settings() {
  static const std::vector<std::string> all = {
      "quality", "fullscreen", "frameCap", "vsync", "musicVolume", "effectsVolume", "muteInBackground",
      "controls", "leftHanded", "textSize", "colourBlind", "reducedMotion", "highContrast", "language"};
  return all;
}

SettingsScreen* SettingsScreen::Open() {
  // A screen that already exists is shown again instead of making a second one. The result is null
  // if the prefab could not be made or lacks this component.
  if (SettingsScreen* open = instance.get()) {
    open->gameObject()->SetActive(true);
    return open;
  }
  GameObject* go = SceneLoader::InstantiatePrefab("ui/Settings");
  return go ? go->GetComponent<SettingsScreen>() : nullptr;
}

void SettingsScreen::Reflect(Reflector& r) {
  r.op("Close", this, &SettingsScreen::Close)
      .op("ShowPage", this, &SettingsScreen::ShowPage)
      .op("Next", this, &SettingsScreen::Next)
      .op("Previous", this, &SettingsScreen::Previous);
}

void SettingsScreen::Awake() {
  if (!instance) instance = this;
  ShowPage(0);
}

void SettingsScreen::OnDestroy() {
  // Only the screen that holds the instance clears it, so destroying a second one does not hide
  // the first.
  if (instance.get() == this) instance = nullptr;
}

// True only during the frame in which Close ran, so that other code handling the same key press
// can tell it has been used.
bool SettingsScreen::TookBack() { return backFrame_ == Time::frameCount(); }

// The back key presses the Close button (its "cancel"), as it does any panel's on top.
void SettingsScreen::Update() {
  if (shown_ != UserSettings::revision()) Refresh();
}

void SettingsScreen::Close() {
  backFrame_ = Time::frameCount();
  Engine::Current().world().Destroy(gameObject());
}

void SettingsScreen::ShowPage(int page) {
  // A page number out of range goes to the nearest page.
  page_ = std::clamp(page, 0, static_cast<int>(std::size(kPages)) - 1);
  for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i) {
    if (GameObject* p = gameObject()->FindChild(std::string("Window/Pages/") + kPages[i])) p->SetActive(i == page_);
    // The chosen tab stands out.
    if (GameObject* tab = gameObject()->FindChild(std::string("Window/Tabs/") + kPages[i])) {
      if (auto* label = tab->FindChild("Label") ? tab->FindChild("Label")->GetComponent<Text>() : nullptr) {
        label->color = i == page_ ? Color(1.f, 0.82f, 0.2f, 1.f) : Color(1.f, 1.f, 1.f, 1.f);
      }
    }
  }
  Refresh();
}

void SettingsScreen::Next(std::string setting) { Step(setting, 1); }
void SettingsScreen::Previous(std::string setting) { Step(setting, -1); }

void SettingsScreen::Step(const std::string& setting, int d) {
  // A copy, so nothing changes until Apply receives the whole set below.
  UserSettings s = UserSettings::Current();
  if (setting == "quality") {
    s.quality = static_cast<UserSettings::Quality>(Cycle(static_cast<int>(s.quality), d, 4));
  } else if (setting == "fullscreen") {
    s.fullscreen = !s.fullscreen;
  } else if (setting == "frameCap") {
    s.frameCap = static_cast<UserSettings::FrameCap>(Cycle(static_cast<int>(s.frameCap), d, 3));
  } else if (setting == "vsync") {
    s.vsync = !s.vsync;
  } else if (setting == "musicVolume") {
    // Volumes stop at the ends instead of wrapping: 100 up by 10 stays 100.
    s.musicVolume = std::clamp(s.musicVolume + d * kVolumeStep, 0, 100);
  } else if (setting == "effectsVolume") {
    s.effectsVolume = std::clamp(s.effectsVolume + d * kVolumeStep, 0, 100);
  } else if (setting == "muteInBackground") {
    s.muteInBackground = !s.muteInBackground;
  } else if (setting == "controls") {
    const int n = ControlCount();
    // A saved choice of tilt (2) on a device without the sensor counts as 1, the same as ValueOf
    // shows, so stepping starts from what the player sees: forward from there, Cycle(1, 1, 2)
    // gives 0.
    const int now = std::clamp(PlayerPrefs::GetInt(keys::Controls), 0, n - 1);
    ApplyControls(Cycle(now, d, n));
  } else if (setting == "leftHanded") {
    s.leftHanded = !s.leftHanded;
  } else if (setting == "textSize") {
    static constexpr int kSizes[] = {100, 125, 150};
    // A size not in the list counts as 100, so the next step up from it is 125.
    const int at = s.textSize == 150 ? 2 : s.textSize == 125 ? 1 : 0;
    s.textSize = kSizes[Cycle(at, d, 3)];
  } else if (setting == "colourBlind") {
    s.colourBlind = !s.colourBlind;
  } else if (setting == "reducedMotion") {
    s.reducedMotion = !s.reducedMotion;
  } else if (setting == "highContrast") {
    s.highContrast = !s.highContrast;
  } else if (setting == "language") {
    const auto langs = MessageCatalogue::Available(Engine::Current().contentDir());
    auto it = std::find_if(langs.begin(), langs.end(), [&](const auto& l) { return l.code == s.language; });
    // A language with no catalogue counts as the first in the list, so Next then picks the second
    // if there is one.
    const int at = it == langs.end() ? 0 : static_cast<int>(it - langs.begin());
    s.language = langs[static_cast<size_t>(Cycle(at, d, static_cast<int>(langs.size())))].code;
  } else {
    // An unknown name leaves before Apply, so nothing is changed or redrawn.
    return;
  }
  UserSettings::Apply(s);  // the controls are not part of it, but the screen shows them again too
  Refresh();
}

std::string SettingsScreen::ValueOf(const std::string& setting) const {
  const UserSettings& s = UserSettings::Current();
  if (setting == "quality") return kQuality[static_cast<size_t>(s.quality)];
  if (setting == "fullscreen") return OnOff(s.fullscreen);
  if (setting == "frameCap") return kFrameCap[static_cast<size_t>(s.frameCap)];
  if (setting == "vsync") return OnOff(s.vsync);
  if (setting == "musicVolume") return std::to_string(s.musicVolume) + " %";
  if (setting == "effectsVolume") return std::to_string(s.effectsVolume) + " %";
  if (setting == "muteInBackground") return OnOff(s.muteInBackground);
  if (setting == "controls") {
    return kControls[static_cast<size_t>(std::clamp(PlayerPrefs::GetInt(keys::Controls), 0, ControlCount() - 1))];
  }
  if (setting == "leftHanded") return s.leftHanded ? "Left-handed" : "Right-handed";
  if (setting == "textSize") return std::to_string(s.textSize) + " %";
  if (setting == "colourBlind") return OnOff(s.colourBlind);
  if (setting == "reducedMotion") return OnOff(s.reducedMotion);
  if (setting == "highContrast") return OnOff(s.highContrast);
  if (setting == "language") {
    for (const auto& l : MessageCatalogue::Available(Engine::Current().contentDir())) {
      if (l.code == s.language) return l.name;
    }
    // With no catalogue for the language, its code is shown in place of a name.
    return s.language;
  }
  return {};
}

Text* SettingsScreen::ValueLabel(const std::string& setting) const {
  // The caller does not know which page a setting is on, so each is tried by path and the first
  // match is used. A missing row or label gives null, which Refresh skips.
  for (const char* page : kPages) {
    if (GameObject* row = gameObject()->FindChild(std::string("Window/Pages/") + page + "/" + setting)) {
      GameObject* value = row->FindChild("Value");
      return value ? value->GetComponent<Text>() : nullptr;
    }
  }
  return nullptr;
}

void SettingsScreen::Refresh() {
  // Noted here as well as after a change seen by Update, so a step made on this screen is not
  // drawn a second time by the next Update.
  shown_ = UserSettings::revision();
  for (const std::string& setting : Settings()) {
    if (Text* label = ValueLabel(setting)) label->SetText(ValueOf(setting));
  }
}

}  // namespace bl
