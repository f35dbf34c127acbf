#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace bl {

class Text;

// A message across the bottom of the screen saying that a scene could not be loaded. It
// survives scene loads (it is shown as the game goes back to the menu) and goes after a
// while; a newer notice replaces it.
class LoadErrorNotice final : public Behaviour {
 public:
  static constexpr double kSeconds = 10.0;

  static LoadErrorNotice* Show(const std::string& message);
  const std::string& message() const;
  void Update() override;

 private:
  double until_ = 0;
  Text* text_ = nullptr;
};

}  // namespace bl
