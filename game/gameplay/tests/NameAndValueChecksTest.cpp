/*
 * Checks that content which names something the game lacks, or gives a value out of range, is
 * refused with a message telling the field and the value. Two tables pair a piece of component
 * JSON with the text expected in the message, and each is handed to BL_FIELD_CHECK_TABLE together
 * with RegisterGameModules. Two written-out tests cover other ways in: a property set while the
 * game runs, which keeps its old value instead of failing, and a picture named by a level file.
 * Both register the game modules before they create a Harness. Changing the wording of a message
 * means changing the rows here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/FieldCheckTable.h"
#include "engine/ui/Text.h"
#include "game/art/CarBodies.h"
#include "game/levels/LevelFile.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Names of things to draw that the game does not have: each would draw nothing with nothing
// said, so each is refused at load in one line.
const FieldCase kNames[] = {
    OnThing("an unknown mesh", R"({"type": "MeshRenderer", "mesh": "teapot"})",
            "field 'MeshRenderer.mesh': value \"teapot\" is unknown (limit: a mesh of the game"),
    OnThing("a mesh named as a path out", R"({"type": "MeshRenderer", "mesh": "../../etc/passwd"})",
            "field 'MeshRenderer.mesh': value \"../../etc/passwd\" is unknown"),
    OnThing("a car body no file defines", R"({"type": "MeshRenderer", "mesh": "car_body_12"})",
            "field 'MeshRenderer.mesh': value \"car_body_12\" is unknown"),
    OnThing("an unknown sprite", R"({"type": "RectTransform"}, {"type": "Image", "sprite": "btn_purple"})",
            "field 'Image.sprite': value \"btn_purple\" is unknown (limit: a picture of the game"),
    OnThing("a sprite named as a path out",
            R"({"type": "RectTransform"}, {"type": "Image", "sprite": "../../etc/passwd"})",
            "field 'Image.sprite': value \"../../etc/passwd\" is unknown"),
    OnThing("an unknown texture", R"({"type": "MeshRenderer", "material": {"texture": "marble"}})",
            "field 'MeshRenderer.material.texture': value \"marble\" is unknown (limit: a picture of the game"),
    OnThing("an unknown line texture", R"({"type": "LineRenderer", "texture": "../../etc/passwd"})",
            "field 'LineRenderer.texture': value \"../../etc/passwd\" is unknown"),
    OnThing("an unknown particle texture", R"({"type": "ParticleSystem", "texture": "sparkle"})",
            "field 'ParticleSystem.texture': value \"sparkle\" is unknown (limit: a picture of the game"),
    OnThing("a raw image of a picture no camera draws",
            R"({"type": "RectTransform"}, {"type": "RawImage", "texture": "rear-view"})",
            "field 'RawImage.texture': value \"rear-view\" is unknown (limit: a picture of the game, such as \"white\" or "
            "\"coin\", or a camera's targetTexture)"),
    OnThing("an unknown clip", R"({"type": "Animation", "clip": "moonwalk"})",
            "field 'Animation.clip': clip \"moonwalk\""),
    OnThing("a clip named as a path out", R"({"type": "Animation", "clip": "../../etc/passwd"})",
            "field 'Animation.clip': clip \"../../etc/passwd\": a name cannot hold a '..' part"),
    OnThing("an unknown audio clip", R"({"type": "AudioSource", "clip": "kazoo"})",
            "field 'AudioSource.clip': unknown audio clip \"kazoo\""),
    OnThing("a puzzle counting more lots than its scene holds",
            R"({"type": "GameLevelsChecker", "modeName": "CarEscape", "levels": ["A", "B"]})",
            "field 'GameLevelsChecker.levels': count 2 is out of range (limit: at least 20, the levelsInScene of "
            "\"CarEscape\" in modes.json)"),
};

// Many expected texts break off in the middle of the message, such as "(limit: a mesh of the
// game", so they pin its beginning and not the whole list of allowed names. A name with ".." is
// simply unknown as a mesh, sprite or texture, while an animation clip has a message of its own
// for it. The row of lots compares two sources: 2 levels listed in the scene against the 20 that
// modes.json gives for "CarEscape".
BL_FIELD_CHECK_TABLE(UnknownNamesTest, RegisterGameModules, kNames);

// Values no one can mean: each is refused at load in one line.
const FieldCase kValues[] = {
    OnThing("a colour above one", R"({"type": "RectTransform"}, {"type": "Image", "color": [1, 2, 0]})",
            "field 'Image.color[1]': value 2 is out of range (limit: from 0 to 1)"),
    OnThing("a colour below nothing", R"({"type": "Light", "color": [-0.5, 1, 1]})",
            "field 'Light.color[0]': value -0.5 is out of range (limit: from 0 to 1)"),
    OnThing("a colour beyond any float", R"({"type": "MeshRenderer", "material": {"color": [1, 1, 1e39]}})",
            "field 'MeshRenderer.material.color[2]': value 1e+39 is out of range"),
    OnThing("an emission beyond any lamp", R"({"type": "MeshRenderer", "material": {"emission": [20, 1, 1]}})",
            "field 'MeshRenderer.material.emission[0]': value 20 is out of range (limit: from 0 to 8)"),
    OnThing("a camera whose near plane is beyond its far one",
            R"({"type": "Camera", "nearClipPlane": 500, "farClipPlane": 100})",
            "field 'Camera.farClipPlane': value 100 is out of range (limit: above nearClipPlane, 500)"),
    OnThing("a camera whose planes meet", R"({"type": "Camera", "nearClipPlane": 1, "farClipPlane": 1})",
            "field 'Camera.farClipPlane': value 1 is out of range"),
    OnThing("a bar filled five times over",
            R"({"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 5})",
            "field 'Image.fillAmount': value 5 is out of range (limit: from 0 to 1)"),
    OnThing("particles living longer at least than at most",
            R"({"type": "ParticleSystem", "startLifetime": [5, 1]})",
            "field 'ParticleSystem.startLifetime[0]': value 5 is out of range (limit: at most the max, 1)"),
    OnThing("a tween to the edge of a float",
            R"({"type": "TweenAnimation", "kind": "Move", "endValue": [0, 1e30, 0]})",
            "field 'TweenAnimation.endValue': value 1e+30 is out of range (limit: from -100000 to 100000)"),
    OnThing("a fade beyond opaque", R"({"type": "TweenAnimation", "kind": "Fade", "endValue": 5})",
            "field 'TweenAnimation.endValue': value 5 is out of range (limit: from 0 to 1)"),
    OnThing("a property tween to a million", R"({"type": "RectTransform"}, {"type": "Text"},
              {"type": "TweenAnimation", "kind": "Property", "property": "fontSize", "endValue": 1e30})",
            "field 'TweenAnimation.endValue': value 1e+30 is out of range"),
};

// List values are reported by index, so [1, 2, 0] is refused at color[1]. The limit on a tween's
// endValue depends on its kind: 5 is too much for a Fade, which ends at 1, while a Move may go to
// 100000. 1e39 is more than a float can hold, whereas 1e30 fits a float and is caught by the range
// alone. The camera's limit is strict: a far plane equal to the near one is refused as well.
BL_FIELD_CHECK_TABLE(SenselessValuesTest, RegisterGameModules, kValues);

// An animation may size a text only as content may: a million (or 1e30, beyond any int)
// keeps the size it had, said once.
TEST(SenselessValues, AnAnimatedFontSizeOutOfRangeKeepsTheSize) {
  RegisterGameModules();
  Harness h;
  // The refusal below is expected, so it is kept off the console; the recorder still collects it.
  Log::SetConsoleEnabled(false);
  LogRecorder log;
  GameObject* go = GameObject::Create("Label");
  Text* text = go->AddComponent<Text>();
  // Written straight to the field, to have a known size to fall back on.
  text->fontSize = 24;
  // Far above, far below, beyond any int, and 0, which is just under the lowest size of 1.
  // Converting 1e30 to int is undefined in C++, so the range has to be checked on the float.
  for (float size : {1e6f, -1e6f, 1e30f, 0.f}) {
    // True although the size is refused: the result does not tell whether the value was taken, so
    // a caller must look at fontSize.
    EXPECT_TRUE(text->SetProperty("fontSize", PropertyValue::Float(size)));
    EXPECT_EQ(text->fontSize, 24) << size;
  }
  // The upper limit itself is allowed, and the refusals before it do not block a later good value.
  EXPECT_TRUE(text->SetProperty("fontSize", PropertyValue::Float(512)));
  EXPECT_EQ(text->fontSize, 512);
  // Four refusals leave one line, the one for the first value, 1000000. An animation sets its
  // property again and again, and would otherwise fill the log. The assertion also guards the
  // lines()[0] below.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("'Label': field 'Text.fontSize': value 1000000 is out of range (limit: from 1 to 512)"),
            std::string::npos)
      << log.lines()[0];
  // The switch is static and outlives this test, so it is turned back on for those that follow.
  Log::SetConsoleEnabled(true);
}

// A level's lesson bar names its picture: one the game lacks is refused with the level's
// file and field.
TEST(SenselessValues, ALessonBarIconTheGameLacksIsRefused) {
  RegisterGameModules();
  Harness h;
  // A complete small level in which only the icon varies. The mark ICON is found by exact case, so
  // the field name barIcon before it does not match.
  const std::string level = R"({"start": {"at": [0, 0]}, "goal": {"at": [0, 10], "size": [3, 5]},
      "route": [{"to": [0, 10]}], "lesson": {"barIcon": "ICON"}})";
  // Works on a copy, so the template keeps its mark for the next call. replace returns a reference
  // to the local string, but the lambda's deduced return type drops the reference, and the caller
  // gets a string of its own.
  auto with = [&](const char* icon) {
    std::string s = level;
    return s.replace(s.find("ICON"), 4, icon);
  };
  LevelDef out;
  std::string error;
  for (const char* bad : {"trophy_gold", "../../etc/passwd"}) {
    // The level's text is passed in directly; "01.json" serves as the name that the error message
    // begins with.
    EXPECT_FALSE(ParseLevel(with(bad), "01.json", out, error)) << bad;
    EXPECT_NE(error.find(std::string("01.json: object 'level': field 'lesson.barIcon': value \"") + bad +
                         "\" is unknown (limit: a picture of the game"),
              std::string::npos)
        << error;
  }
  // The same level with a picture the game has is accepted, which proves that the icon alone
  // caused the refusals above.
  EXPECT_TRUE(ParseLevel(with("star"), "01.json", out, error)) << error;
}

}  // namespace
}  // namespace bl::test
