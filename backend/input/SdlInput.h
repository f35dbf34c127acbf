#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "engine/input/Input.h"

union SDL_Event;
struct _SDL_GameController;

namespace bl {

// Turns SDL events into the engine's input events:
// - the left mouse button as the pointer (finger 0), standing in for a single touch;
// - SDL touch events as touches (the first finger down takes id 0, so a phone's first
//   finger is also the pointer), with the mouse events SDL makes up from touches dropped;
// - keys by position (WASD stays WASD on any layout); Android's back key is Escape;
// - gamepads onto the same keys as the on-screen controls: right trigger / stick up or
//   D-pad up accelerate (Up), left trigger / down brake (Down), stick or D-pad left/right
//   steer, X handbrake (Space), Y gear (G), B and Start back / pause (Escape), A confirm
//   (Enter), Back the camera (C);
// - closing the window as quit. Keys held when the window loses focus are released.
// Positions become drawable pixels with the origin bottom-left.
class SdlInput {
 public:
  struct Actions {
    bool toggleFullscreen = false;  // F11, Alt+Enter
    bool resized = false;
    bool exposed = false;  // the window's picture must be drawn again
    std::optional<bool> visible;  // shown or restored; minimised or hidden
    std::optional<bool> focused;  // the keyboard came or went
  };

  // Window points to drawable pixels, and the drawable size.
  void SetSurface(float pixelScaleX, float pixelScaleY, int drawableWidth, int drawableHeight);
  void Handle(const SDL_Event& e, InputState& input, Actions& actions);
  // Starts listening for gamepads (those plugged in already arrive as events too).
  void OpenGamepads();
  void CloseGamepads();

  static Key KeyForScancode(int scancode);
  // The scancode that gives a key (its first one), for injected input.
  static int ScancodeForKey(Key key);

 private:
  glm::vec2 ToPixels(float windowX, float windowY) const;
  void Press(Key k, InputState& input);
  void Release(Key k, InputState& input);
  void Axis(int axis, int value, InputState& input);
  int FingerId(int64_t sdlFinger, bool allocate);

  float sx_ = 1.f, sy_ = 1.f;
  int w_ = 1280, h_ = 720;
  std::set<Key> held_;
  std::map<Key, int> sources_;  // how many sources hold a key (stick and D-pad together)
  std::map<int64_t, int> fingers_;
  bool mouseDown_ = false;
  int stickX_ = 0, stickY_ = 0;  // -1, 0, 1 after the dead zone
  bool lt_ = false, rt_ = false;
  std::map<int, _SDL_GameController*> pads_;
};

}  // namespace bl
