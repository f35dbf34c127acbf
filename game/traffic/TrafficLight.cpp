#include "game/traffic/TrafficLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"

namespace bl {

void TrafficLight::Reflect(Reflector& r) {
  r.field("lightType", lightType).field("lights", lights);
  r.count("lights", lights.size(), Range::Exactly(3));  // red, yellow, green
}

void TrafficLight::Start() { StartCoroutine(TrafficLightRoutine()); }

void TrafficLight::Show(bool red, bool yellow, bool green) {
  const bool on[3] = {red, yellow, green};
  for (size_t i = 0; i < 3 && i < lights.size(); ++i) {
    if (GameObject* lamp = lights[i].get()) lamp->SetActive(on[i]);
  }
}

Routine TrafficLight::TrafficLightRoutine() {
  // Each change is due at a fixed time from the first one, so frame rounding never adds
  // up and lights placed out of phase stay out of phase by the same offset.
  double due = Time::time();
  for (;;) {
    LightType next;
    float seconds;
    switch (lightType) {
      case LightType::red:
        Show(true, false, false);
        seconds = kRedSeconds;
        next = LightType::yellow;
        break;
      case LightType::yellow:
        Show(false, true, false);
        seconds = kYellowSeconds;
        next = LightType::green;
        break;
      case LightType::green:
        Show(false, false, true);
        seconds = kGreenSeconds;
        next = LightType::red;
        break;
      default:
        co_return;  // not a colour: the lamps stay as placed
    }
    due += seconds;
    co_await Wait(due - Time::time());
    lightType = next;
  }
}

}  // namespace bl
