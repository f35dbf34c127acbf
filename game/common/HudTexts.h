#pragma once
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"

namespace bl {

// Every text the driving HUD writes at run time, in one place, so a language catalogue
// can replace them and a test can find them. Texts that name a control name the key the
// player has bound when keys were used last, the on-screen button otherwise.
namespace HudTexts {

// "Steer left: press Left" / "Steer left: tap the button"; before any input, both.
std::string LessonStep(Action action, InputDevice device);
// What the action does, as the lesson names it ("Steer left", "Change gear").
std::string ActionLabel(Action action);

// The HUD's title: the mode and the level's number ("Driving school · Lesson 3",
// "Advanced · Level 7").
std::string LevelTitle(const std::string& mode, int number);
// The speedometer: whole km/h, however the car rolls.
std::string Speed(float kmh);

// What a car in the goal bay still lacks.
enum class Parking { WheelsIn, Straighten, Stop, PullOn, BackOn };
std::string ParkingHint(Parking what);
// How well it was parked, under the stars: "Angle 3° · 0.2 m off centre".
std::string ParkingScore(float angleDegrees, float offsetMetres);

}  // namespace HudTexts
}  // namespace bl
