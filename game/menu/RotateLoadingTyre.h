#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// The loading screen's tyre: spins steadily (on real time) and, each time it is shown,
// puts a hint for the learner driver, picked at random, into its label. A tyre shown in
// the very frame that another went with its scene (the next scene's loading panel taking
// over) keeps that one's hint and turn, so nothing changes under the player mid-load.
class RotateLoadingTyre : public Behaviour {
 public:
  float speed = -180;  // degrees per second about the axis out of the screen
  Ref<Text> hint_text;
  std::vector<std::string> hints;

  int hintIndex() const { return hint_; }

  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;

 private:
  int hint_ = -1;
  static inline int handedHint_ = -1;
  static inline glm::quat handedTurn_{1.f, 0.f, 0.f, 0.f};
  static inline uint64_t handedFrame_ = ~uint64_t(0);
};

}  // namespace bl
