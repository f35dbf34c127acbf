/*
 * Builds small scenes as JSON text, some with a value beyond its limit and others malformed, and
 * pairs each with words expected in its load error. The builders only join strings: Nested repeats
 * brackets, Scene wraps a component list in one object, and DeepChildren wraps children in
 * children. The table goes to a shared checker together with the function that registers the
 * game's component types. A last test goes the other way and loads values at or near the ends of
 * their ranges, so a limit drawn too tight is caught as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FieldCheckTable.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Content a careless level designer (or an attacker) could write: each is refused at load
// with one line naming the file, the object, the field, the value and the limit, and the
// scene that was running goes on.
std::string Nested(const char* open, const char* close, int depth, const char* inner = "0") {
  // The result is depth opening strings, the inner text, then depth closing strings: Nested("[",
  // "]", 2) is [[0]], and a depth of zero gives the inner text alone. Nothing checks that open and
  // close match, so the caller must pass a pair that balances.
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  // The inner text must suit the deepest place: a plain 0 will do inside arrays of arrays, while a
  // children list takes an object, so DeepChildren passes one.
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// Puts the component list into one object named Thing, the name the first row's error repeats. The
// extra text lands between the name and the components key, so it must be empty or begin with a
// comma: , "scale": 0 becomes a field of the object itself, not of a component.
std::string Scene(const std::string& components, const std::string& extra = "") {
  return R"({"objects": [{"name": "Thing")" + extra + R"(, "components": [)" + components + "]}]}";
}

// Built from both ends: wrapping the string once a level copied it 20000 times, a fifth of a
// second at the start of every test of this program.
std::string DeepChildren(int depth) {
  // Each level adds an object and the array inside it, so the text nests twice as fast as depth
  // counts: 20000 levels make about 40000 nested brackets, far past the limit of 100. A depth of
  // zero leaves Leaf alone in the objects list.
  return R"({"objects": [)" + Nested(R"({"name": "N", "children": [)", "]}", depth, R"({"name": "Leaf"})") + "]}";
}

// A row holds a name, the scene text and the expected words. Parse failures, such as a key given
// twice, stand beside values that parse but miss their field's range. The integer rows step
// through the sizes: 18446744073709551615 is beyond signed 64 bits, while 4294967295 fits there
// but not in signed 32 bits. In a list the error names the entry, so prices [0, -100] fail at
// carsPrices[1]; a vector such as size [3, 0, 5] is named without an index. A row that quotes a
// limit must change with that limit.
const FieldCase kCases[] = {
    {"a huge font size", Scene(R"({"type": "RectTransform"}, {"type": "Text", "fontSize": 100000})"),
     "object 'Thing': field 'Text.fontSize': value 100000 is out of range (limit: from 1 to 512)"},
    {"arrays nested 50000 deep", Scene(R"({"type": "LineRenderer", "positions": )" + Nested("[", "]", 50000) + "}"),
     "arrays and objects nest deeper than 100"},
    {"children nested 20000 deep", DeepChildren(20000), "arrays and objects nest deeper than 100"},
    {"a position of 1e308", Scene("", R"(, "position": [0, 1e308, 0])"),
     "field 'position': value 1e+308 is out of range (limit: 3.40282e+38 either way)"},
    {"a position beyond the world", Scene("", R"(, "position": [0, 0, 5e6])"),
     "field 'position': value 5000000 is out of range (limit: from -100000 to 100000)"},
    {"a number beyond a double", Scene("", R"(, "scale": 1e400)"), "number overflow parsing '1e400'"},
    {"a wheel radius of 0", Scene(R"({"type": "Rigidbody"}, {"type": "CarController", "wheelRadius": 0})"),
     "field 'CarController.wheelRadius': value 0 is out of range (limit: above 0 up to 10)"},
    {"an integer beyond 64 bits", Scene(R"({"type": "Canvas", "sortingOrder": 18446744073709551615})"),
     "the integer 18446744073709551615 is out of range (limit 9223372036854775807)"},
    {"an integer beyond 32 bits", Scene(R"({"type": "Canvas", "sortingOrder": 4294967295})"),
     "field 'Canvas.sortingOrder': value 4294967295 is out of range"},
    {"a whole float beyond 64 bits", Scene(R"({"type": "Canvas", "sortingOrder": 1e30})"),
     "field 'Canvas.sortingOrder': value 1e+30 is out of range (limit: 64 bits)"},
    {"an enum given as any integer", Scene(R"({"type": "RectTransform"}, {"type": "Image", "imageType": 7})"),
     "field 'Image.imageType': the number 7 is not a value of this enum"},
    {"an unknown enum name", Scene(R"({"type": "RectTransform"}, {"type": "Image", "imageType": "Tiled3D"})"),
     "unknown enum value \"Tiled3D\""},
    {"a repeated objects key", R"({"objects": [{"name": "A"}], "objects": []})",
     "the key \"objects\" is given twice"},
    {"a repeated field", Scene(R"({"type": "Canvas", "sortingOrder": 1, "sortingOrder": 2})"),
     "malformed JSON: at objects[0].components[0]: the key \"sortingOrder\" is given twice"},
    {"a zero-sized trigger", Scene(R"({"type": "BoxCollider", "isTrigger": true, "size": [3, 0, 5]})"),
     "field 'BoxCollider.size': value 0 is out of range (limit: above 0 up to 100000)"},
    {"a sphere of negative radius", Scene(R"({"type": "SphereCollider", "radius": -1})"),
     "field 'SphereCollider.radius': value -1 is out of range"},
    {"a body without mass", Scene(R"({"type": "Rigidbody", "mass": 0})"), "field 'Rigidbody.mass': value 0 is out of range"},
    {"a volume above full", Scene(R"({"type": "AudioSource", "volume": 2})"),
     "field 'AudioSource.volume': value 2 is out of range (limit: from 0 to 1)"},
    {"a camera without a view", Scene(R"({"type": "Camera", "fieldOfView": 0})"),
     "field 'Camera.fieldOfView': value 0 is out of range (limit: from 1 to 179)"},
    {"a negative particle budget", Scene(R"({"type": "ParticleSystem", "maxParticles": -5})"),
     "field 'ParticleSystem.maxParticles': value -5 is out of range"},
    {"a particle lifetime beyond a float", Scene(R"({"type": "ParticleSystem", "startLifetime": [1, 1e39]})"),
     "field 'ParticleSystem.startLifetime': value 1e+39 is out of range"},
    {"a colour beyond a float", Scene(R"({"type": "Light", "color": [1, 1e39, 1]})"),
     "field 'Light.color[1]': value 1e+39 is out of range"},
    {"a tween of negative length", Scene(R"({"type": "TweenAnimation", "duration": -1})"),
     "field 'TweenAnimation.duration': value -1 is out of range (limit: from 0 to 3600)"},
    {"a price below nothing", Scene(R"({"type": "MenuManager", "carsPrices": [0, -100]})"),
     "field 'MenuManager.carsPrices[1]': value -100 is out of range"},
    {"a level index beyond any mode", Scene(R"({"type": "GameManager", "testingLevelNum": 5000})"),
     "field 'GameManager.testingLevelNum': value 5000 is out of range (limit: from 0 to 999)"},
    {"a negative car index", Scene(R"({"type": "GameManager", "testingCarNum": -1})"),
     "field 'GameManager.testingCarNum': value -1 is out of range (limit: from 0 to 1000)"},
    {"a checkpoint that overfills the bar",
     Scene(R"({"type": "GameManager", "levelBehaviours": [{"fillerAmount": 0.5}, {"fillerAmount": 1.5}]})"),
     "field 'GameManager.levelBehaviours[1].fillerAmount': value 1.5 is out of range (limit: from 0 to 1)"},
    {"a level's bar step below nothing", Scene(R"({"type": "LevelInfo", "fillerAmount": -0.25})"),
     "field 'LevelInfo.fillerAmount': value -0.25 is out of range (limit: from 0 to 1)"},
    {"a distance label that never refreshes", Scene(R"({"type": "Kilometers", "speed": 0})"),
     "field 'Kilometers.speed': value 0 is out of range (limit: above 0 up to 1000)"},
    {"a par time below nothing", Scene(R"({"type": "LevelInfo", "par": -5})"),
     "field 'LevelInfo.par': value -5 is out of range (limit: from 0 to 36000)"},
    {"a prefab outside content", R"({"objects": [{"prefab": "../scenes/Menu"}]})",
     "prefab \"../scenes/Menu\": a name cannot hold a '..' part"},
    {"a prefab from the root", R"({"objects": [{"prefab": "/etc/passwd"}]})", "a name cannot start with '/'"},
    {"a clip outside content", Scene(R"({"type": "Animation", "clip": "../../../etc/passwd"})"),
     "clip \"../../../etc/passwd\": a name cannot hold a '..' part"},
    {"a clip name with a control character", Scene(R"({"type": "Animation", "clip": "a\nb"})"),
     "a name cannot hold control characters"},
    // The puzzle, the intro flight and its fade, the level score.
    {"a car off its lane axis", Scene(R"({"type": "CarEscape", "dirVector": [2, 0, 0]})"),
     "field 'CarEscape.dirVector': value 2 is out of range (limit: from -1 to 1)"},
    {"a car that cannot drive", Scene(R"({"type": "CarEscape", "speed": 0})"),
     "field 'CarEscape.speed': value 0 is out of range (limit: above 0 up to 200)"},
    {"a negative swipe range", Scene(R"({"type": "CarEscape", "swipeRange": -5})"),
     "field 'CarEscape.swipeRange': value -5 is out of range"},
    {"a tap range beyond any screen", Scene(R"({"type": "CarEscape", "tapRange": 1e6})"),
     "field 'CarEscape.tapRange': value 1000000 is out of range"},
    {"a crash shake of two turns", Scene(R"({"type": "CarEscape", "shakeRotation": [0, 720, 0]})"),
     "field 'CarEscape.shakeRotation': value 720 is out of range"},
    {"a lot without columns", Scene(R"({"type": "EscapeLot", "columns": 0})"),
     "field 'EscapeLot.columns': value 0 is out of range (limit: from 1 to 32)"},
    {"a lot of flat cells", Scene(R"({"type": "EscapeLot", "cellSize": 0})"),
     "field 'EscapeLot.cellSize': value 0 is out of range"},
    {"a hint shown for negative time", Scene(R"({"type": "CarEscapeHint", "messageSeconds": -1})"),
     "field 'CarEscapeHint.messageSeconds': value -1 is out of range"},
    {"an intro flight backwards", Scene(R"({"type": "LevelStartingCamera", "speed": -1})"),
     "field 'LevelStartingCamera.speed': value -1 is out of range"},
    {"an intro camera pitched over", Scene(R"({"type": "LevelStartingCamera", "startPitch": 120})"),
     "field 'LevelStartingCamera.startPitch': value 120 is out of range (limit: from -90 to 90)"},
    {"a set before the first level", Scene(R"({"type": "LevelStartingCamera", "setFirstLevel": [0, -2]})"),
     "field 'LevelStartingCamera.setFirstLevel[1]': value -2 is out of range"},
    {"a fade above opaque", Scene(R"({"type": "fadescript", "alpha": 2})"),
     "field 'fadescript.alpha': value 2 is out of range (limit: from 0 to 1)"},
    {"a fade direction beyond one", Scene(R"({"type": "fadescript", "fadeDir": -3})"),
     "field 'fadescript.fadeDir': value -3 is out of range"},
    {"a fade of negative speed", Scene(R"({"type": "fadescript", "fadeSpeed": -2})"),
     "field 'fadescript.fadeSpeed': value -2 is out of range"},
    {"a par beyond ten hours", Scene(R"({"type": "LevelInfo", "par": 40000})"),
     "field 'LevelInfo.par': value 40000 is out of range"},
    {"a field the component lacks", Scene(R"({"type": "Text", "fontsize": 20})"), "field 'Text.fontsize': unknown field"},
    // The HUD's and the story levels' own numbers.
    {"a trip meter that never refreshes", Scene(R"({"type": "Kilometers", "speed": 0})"),
     "field 'Kilometers.speed': value 0 is out of range (limit: above 0 up to 1000)"},
    {"a damage step beyond the whole bar", Scene(R"({"type": "VehicleShaker", "damageVal": 1.5})"),
     "field 'VehicleShaker.damageVal': value 1.5 is out of range (limit: from -1 to 1)"},
    {"a speech pop-up that shrinks in", Scene(R"({"type": "HitDialogue", "scaleUpTime": -0.5, "dialoguesObj": ["a"]})"),
     "field 'HitDialogue.scaleUpTime': value -0.5 is out of range"},
    {"a speech pop-up that floats back in time", Scene(R"({"type": "HitDialogue", "moveTime": -1, "dialoguesObj": ["a"]})"),
     "field 'HitDialogue.moveTime': value -1 is out of range"},
    {"a speech pop-up without pictures", Scene(R"({"type": "HitDialogue", "dialoguesObj": []})"),
     "field 'HitDialogue.dialoguesObj': count 0 is out of range (limit: at least 1)"},
    {"a speech pause below nothing", Scene(R"({"type": "SpeechOnHit", "cooldown": -1})"),
     "field 'SpeechOnHit.cooldown': value -1 is out of range"},
    {"a speech bubble far off its car", Scene(R"({"type": "SpeechOnHit", "offset": [0, 500, 0]})"),
     "field 'SpeechOnHit.offset': value 500 is out of range"},
};

// The rows name game components such as CarEscape and MenuManager beside the engine's, so the
// checker is given RegisterGameModules; with those types unknown, a row could not reach the value
// it is about.
BL_FIELD_CHECK_TABLE(ContentChecksTest, RegisterGameModules, kCases);

// The same limits leave the shipped kinds of content alone.
TEST(ContentChecks, ValuesAtTheLimitsLoad) {
  // Kilometers, VehicleShaker and HitDialogue are game types, so they are registered before the
  // scene is parsed, without leaning on another test having run first.
  RegisterGameModules();
  Harness h;
  // Several values sit exactly on an end that the table shows from the other side: font size 512
  // of 1 to 512, damage -1 of -1 to 1, positions of 100000 either way, and one picture where at
  // least one is needed. Where the end itself is refused, as with a speed or a trigger size of 0,
  // a small value above it is used. Times of 0 load although negative ones do not, and so does a
  // scale of 0.
  ASSERT_TRUE(h.LoadSceneJson(Scene(R"({"type": "RectTransform"}, {"type": "Text", "fontSize": 512},
      {"type": "Image", "imageType": 3}, {"type": "Canvas", "sortingOrder": -32768},
      {"type": "BoxCollider", "isTrigger": true, "size": [0.001, 0.001, 0.001]},
      {"type": "Kilometers", "speed": 0.01}, {"type": "VehicleShaker", "damageVal": -1},
      {"type": "HitDialogue", "scaleUpTime": 0, "moveTime": 0, "dialoguesObj": ["speech_ouch"]})",
                                    R"(, "position": [-100000, 0, 100000], "scale": 0)")))
      << h.scenes().lastError();
  // Ordinary nesting must stay under the limit of 100. The root object, the objects array, A and
  // its children array take 4 levels, the 40 B objects take 2 each, and C takes one more: 4 + 80 +
  // 1 = 85. With 48 of them it would be 101 and the load would be refused.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "A", "children": [)" +
                              Nested(R"({"name": "B", "children": [)", "]}", 40, R"({"name": "C"})") + "]}]}"))
      << h.scenes().lastError();
}

}  // namespace
}  // namespace bl::test
