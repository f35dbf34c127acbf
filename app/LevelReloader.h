#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// The designer's loop, in a window: F5 reads the mode catalogue and the level files again
// and reloads the scene, which puts the car back at its start. A content mistake shows its
// message in a banner at the top of the screen and the game keeps running the scene it
// had; the banner goes with the next good reload. Lives across scene loads.
class LevelReloader : public Behaviour {
 public:
  static LevelReloader* Install();

  void Update() override;
  // The reload F5 asks for.
  void Reload();
  // The message on screen, "" when none.
  const std::string& message() const { return message_; }

 private:
  void Show(const std::string& message);

  Ref<GameObject> banner_;
  Ref<Text> text_;
  std::string message_;
  int waitingOn_ = 0;  // the scene a reload was asked from, until the load is decided
};

}  // namespace bl
