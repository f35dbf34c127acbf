#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// On the pause button: records each press in the progress store.
class _button : public Behaviour {
 public:
  void _onclick_pause();
  void Reflect(Reflector& r) override;
};

}  // namespace bl
