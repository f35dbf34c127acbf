/*
 * These tests drive user settings from three sides: a bare in-memory store, the open settings
 * screen, and scene objects that react to a setting. The screen tests work as a player would: they
 * click a row's button, run a frame, then compare the current settings, the stored value and the
 * row's label. Rows are found by their path under Window/Pages, so renaming an object there breaks
 * Press and Shown. A row must also be on the visible page before it is pressed, which is why
 * ShowPage comes before each group of presses.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/UserSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/ProgressKeys.h"
#include "game/modules/GameModules.h"
#include "game/settings/ColourBlindCue.h"
#include "game/settings/SettingsScreen.h"

namespace bl::test {
namespace {

TEST(UserSettingsTest, AbsentOrSenselessValuesReadAsDefaultsAndAScreenIsSavedWhole) {
  MemoryStore store;
  const UserSettings defaults = UserSettings::Read(store);
  EXPECT_EQ(defaults, UserSettings{});
  EXPECT_TRUE(defaults.muteInBackground) << "on unless the player turns it off";
  EXPECT_EQ(defaults.quality, UserSettings::Quality::Auto);

  // Being between the smallest and largest choice is not enough: a text size of 130 lies between
  // 100 and 150, yet must read as the default.
  const struct {
    const char* key;
    int value;
  } senseless[] = {{"Quality", 9}, {"FrameCap", -1}, {"MusicVolume", 101}, {"TextSize", 130}, {"EffectsVolume", -5}};
  for (const auto& c : senseless) store.SetInt(c.key, c.value);
  store.SetString("Language", "../../etc");  // names a file: only a plain code is taken
  // One comparison covers all six bad values, since a single one getting through would make the
  // structs differ.
  EXPECT_EQ(UserSettings::Read(store), UserSettings{});

  UserSettings s;
  s.quality = UserSettings::Quality::Low;
  s.muteInBackground = false;
  s.musicVolume = 40;
  s.textSize = 150;
  s.leftHanded = s.colourBlind = s.reducedMotion = s.highContrast = s.fullscreen = true;
  s.frameCap = UserSettings::FrameCap::Display;
  s.language = "fr";
  s.Write(store);
  EXPECT_EQ(UserSettings::Read(store), s);
  // The fallback of 1 differs from the expected 0, so a key that was never written would fail
  // here.
  EXPECT_EQ(store.GetInt("MuteInBackground", 1), 0);
  EXPECT_EQ(store.GetString("Language"), "fr");
  // The Display cap passes on the rate it is given, 75, while the default cap answers 60 for the
  // same display.
  EXPECT_EQ(s.frameCapFps(75), 75);
  EXPECT_EQ(UserSettings{}.frameCapFps(75), 60);
}

// Starts each test with the screen open over a scene that holds only a camera. A fatal failure in
// SetUp skips the test body, so tests may use the screen without checking it for null.
class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameModules();
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Camera", "components": [{"type": "Camera"}]}]})"));
    screen = SettingsScreen::Open();
    ASSERT_NE(screen, nullptr);
    h.Frame();
  }
  // Callers give only the setting's name, so the pages are tried in turn until one has that row.
  // ASSERT_TRUE and FAIL need a function returning void, and they leave only Press: the calling
  // test carries on after the failure.
  void Press(const std::string& setting, const char* button = "Next") {
    for (const char* page : {"Graphics", "Sound", "Controls", "Accessibility", "Language"}) {
      if (GameObject* b = screen->gameObject()->FindChild(std::string("Window/Pages/") + page + "/" + setting + "/" + button)) {
        ASSERT_TRUE(b->activeInHierarchy()) << setting << " is on a page not shown";
        b->GetComponent<Button>()->Click();
        h.Frame();
        return;
      }
    }
    FAIL() << "no row " << setting;
  }
  // Reads the label whether or not its page is visible, so rows of every page can be checked from
  // the first one. A missing row comes back as text because a fatal assertion cannot be used in a
  // function that returns a string.
  std::string Shown(const std::string& setting) {
    for (const char* page : {"Graphics", "Sound", "Controls", "Accessibility", "Language"}) {
      if (GameObject* v = screen->gameObject()->FindChild(std::string("Window/Pages/") + page + "/" + setting + "/Value")) {
        return v->GetComponent<Text>()->text();
      }
    }
    return "(no row)";
  }

  Harness h;
  SettingsScreen* screen = nullptr;
};

TEST_F(SettingsScreenTest, EveryRowStepsItsSettingSavesItAndShowsIt) {
  for (const std::string& s : SettingsScreen::Settings()) EXPECT_NE(Shown(s), "(no row)") << s;
  EXPECT_EQ(Shown("quality"), "Auto");
  Press("quality");  // Auto wraps round to Low
  EXPECT_EQ(UserSettings::Current().quality, UserSettings::Quality::Low);
  // The fallback of -1 tells a missing key from a saved Low, which is stored as 0.
  EXPECT_EQ(h.store().GetInt("Quality", -1), 0);
  EXPECT_EQ(Shown("quality"), "Low");
  Press("quality", "Previous");
  EXPECT_EQ(Shown("quality"), "Auto");

  screen->ShowPage(1);
  h.Frame();
  Press("musicVolume");  // already at the top
  EXPECT_EQ(UserSettings::Current().musicVolume, 100);
  // Volume stops at its end where quality wraps: Next leaves 100 as it is, and one step back gives
  // 90.
  Press("musicVolume", "Previous");
  EXPECT_EQ(Shown("musicVolume"), "90 %");
  EXPECT_EQ(h.store().GetInt("MusicVolume", -1), 90);
  Press("muteInBackground");
  EXPECT_FALSE(UserSettings::Current().muteInBackground);

  screen->ShowPage(2);
  h.Frame();
  Press("controls");  // buttons, wheel; no tilt without a sensor
  EXPECT_EQ(Shown("controls"), "Wheel");
  // The control scheme is read back through PlayerPrefs under its own key, not through
  // UserSettings.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Controls), 1);
  Press("controls");
  EXPECT_EQ(Shown("controls"), "Buttons");
  Press("leftHanded");
  EXPECT_EQ(Shown("leftHanded"), "Left-handed");

  screen->ShowPage(3);
  h.Frame();
  Press("textSize");
  Press("textSize");
  EXPECT_EQ(Shown("textSize"), "150 %");
  // The text size wraps: two presses led to 150 and the third returns to 100.
  Press("textSize");
  EXPECT_EQ(UserSettings::Current().textSize, 100);

  screen->ShowPage(4);
  h.Frame();
  Press("language");
  EXPECT_EQ(UserSettings::Current().language, "fr");
  // The row shows the language's own name, while the setting and the store hold the code.
  EXPECT_EQ(Shown("language"), "Français");
  EXPECT_EQ(h.store().GetString("Language"), "fr");
}

TEST_F(SettingsScreenTest, OneScreenAtATimeAndEscapeClosesIt) {
  EXPECT_EQ(SettingsScreen::Open(), screen);
  EXPECT_EQ(h.world().FindObjectsOfType<SettingsScreen>().size(), 1u);
  h.engine().input().Push({InputEvent::Type::KeyDown, Key::Escape});
  // Two frames pass before the check, so closing need not be complete in the frame that reads the
  // key.
  h.Frame();
  h.Frame();
  EXPECT_FALSE(SettingsScreen::instance);
}

TEST(ColourBlindCueTest, ShapesAndMarksFollowTheSettingAtOnce) {
  RegisterGameModules();
  Harness h;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Lamp", "components": [{"type": "MeshRenderer", "mesh": "traffic_lamp"},
                                    {"type": "ColourBlindCue", "mesh": "traffic_lamp_square"}]},
    {"name": "Mark", "components": [{"type": "MeshRenderer", "mesh": "plane"},
                                    {"type": "ColourBlindCue", "onlyThen": true}]}]})"));
  h.Frame();
  auto* lamp = h.Find("Lamp")->GetComponent<MeshRenderer>();
  auto* mark = h.Find("Mark")->GetComponent<MeshRenderer>();
  EXPECT_EQ(lamp->mesh, "traffic_lamp");
  EXPECT_FALSE(mark->enabled());
  // Starting from a copy of the current settings changes this one flag and leaves the others as
  // they were.
  UserSettings s = UserSettings::Current();
  s.colourBlind = true;
  UserSettings::Apply(s);
  h.Frame();
  EXPECT_EQ(lamp->mesh, "traffic_lamp_square");
  EXPECT_TRUE(mark->enabled());
  s.colourBlind = false;
  UserSettings::Apply(s);
  h.Frame();
  // Switching back matters as much as switching on: the cue must remember the lamp's first mesh to
  // restore it.
  EXPECT_EQ(lamp->mesh, "traffic_lamp");
  EXPECT_FALSE(mark->enabled());
}

}  // namespace
}  // namespace bl::test
