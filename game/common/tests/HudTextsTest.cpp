/*
 * Pins the wording that HudTexts builds for lesson prompts, level titles and the speed readout.
 * The prompt test also rebinds keys in the shared InputBindings to see the text follow them.
 */
#include <gtest/gtest.h>

#include "engine/input/InputBindings.h"
#include "game/common/HudTexts.h"

namespace bl::test {
namespace {

TEST(HudTextsTest, LessonStepsNameTheBoundKeyOrTheButtonByWhatWasUsedLast) {
  struct Case {
    Action action;
    InputDevice device;
    const char* text;
  };
  const Case cases[] = {
      {Action::SteerLeft, InputDevice::Keys, "Steer left: press Left"},
      {Action::Gear, InputDevice::Keys, "Change gear: press G"},
      {Action::Brake, InputDevice::Pointer, "Brake: tap the button"},
      {Action::Accelerate, InputDevice::None, "Accelerate: press Up or tap the button"},
  };
  for (const Case& c : cases) EXPECT_EQ(HudTexts::LessonStep(c.action, c.device), c.text);
  // A copy by value, because current() hands out the shared bindings themselves. Without putting
  // it back at the end, later tests in the process would find Gear with no key.
  InputBindings saved = InputBindings::current();
  InputBindings::current().Bind(Action::Gear, {Key::E});
  EXPECT_EQ(HudTexts::LessonStep(Action::Gear, InputDevice::Keys), "Change gear: press E") << "a remapped key";
  InputBindings::current().Bind(Action::Gear, {});
  EXPECT_EQ(HudTexts::LessonStep(Action::Gear, InputDevice::Keys), "Change gear: tap the button") << "no key";
  InputBindings::current() = saved;
}

TEST(HudTextsTest, TitleAndSpeed) {
  EXPECT_EQ(HudTexts::LevelTitle("Career", 3), "Driving school \u00b7 Lesson 3");
  EXPECT_EQ(HudTexts::LevelTitle("One Touch", 12), "One Touch \u00b7 Level 12");
  // The sign is dropped and the rest rounded, not cut: 7.6 reads 8, and 0.2 reads 0.
  EXPECT_EQ(HudTexts::Speed(-7.6f), "8 km/h") << "reversing reads as a speed too";
  EXPECT_EQ(HudTexts::Speed(0.2f), "0 km/h");
}

}  // namespace
}  // namespace bl::test
