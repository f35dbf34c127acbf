#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Image;

// A busy bar for loading screens: fills at a fixed rate, holds full for 0.3 s, empties and
// starts again for as long as it is shown. It runs on real time, so it keeps moving on a
// loading screen opened from the pause panel. A bar shown in the very frame that another
// went with its scene starts where that one stood, so the bar runs on through the swap.
class LoadingBarFill : public Behaviour {
 public:
  Ref<Image> loading_bar;
  int speed = 1;  // fill per second

  bool called() const { return called_; }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  Routine ResetBar();
  bool called_ = false;
  RoutineHandle reset_;
  static inline float handedFill_ = 0;
  static inline uint64_t handedFrame_ = ~uint64_t(0);
};

}  // namespace bl
