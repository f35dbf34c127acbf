#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace bl {

class GameObject;
class InputState;

// Menus by keys (or a gamepad, which arrives as keys): the arrows move the focus to the
// nearest button that way, Tab (Shift+Tab) to the next (previous) in reading order, the
// confirm key clicks the focused button and the back key clicks the button marked `cancel`
// that lies on top. Only buttons a tap could reach take the focus: interactable, on screen
// and not covered by another widget, so a panel in front shuts out the screen behind it.
// The focus shows as a frame drawn over its button once a key has moved it, and goes when
// the pointer is used. While a game drives with the same keys (ClaimKeys every frame) the
// arrows, Tab and confirm are left to it; the back key still reaches a cancel button.
class KeyboardNavigator {
 public:
  static constexpr const char* kFrameSprite = "focus_frame";

  void Dispatch(const InputState& in);

  // The game uses the navigation keys this frame (it holds them until the next frame's end).
  void ClaimKeys();
  bool keysClaimed() const;

  Button* focused() const { return focus_.get(); }
  // Focuses a button (null clears), as a move by key would, and shows the frame.
  void Focus(Button* b);

  // The buttons that could take the focus now, in reading order (top to bottom, then left
  // to right), and the middle of each on screen.
  struct Target {
    Button* button;
    glm::vec2 centre;
  };
  static std::vector<Target> Targets();

 private:
  void Move(glm::vec2 dir, const std::vector<Target>& targets);
  void Step(int by, const std::vector<Target>& targets);
  void ShowFrame();

  Ref<Button> focus_;
  Ref<GameObject> frame_;
  uint64_t claimedUntil_ = 0;  // frame count
};

}  // namespace bl
