#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

enum class Key : uint8_t {
  None, Space, Enter, Escape, Up, Down, Left, Right, W, A, S, D, Q, E, R, C, G, H, P, M, F5, F11,
  Tab, Backspace, LeftShift, Count
};

// What the player touched last: keys (a keyboard or a gamepad) or the pointer (mouse or touch).
enum class InputDevice : uint8_t { None, Keys, Pointer };

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0};       // pixels, origin bottom-left
  glm::vec2 deltaPosition{0};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  bool endsNextFrame = false;  // began and ended in one frame: Ended is reported next frame
};

// Raw events of one frame, queued by the backend (or a test) and turned into the
// input state in step 2 of the frame.
struct InputEvent {
  enum class Type : uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, TouchDown,
                              TouchMove, TouchUp, Tilt, Quit };
  Type type;
  Key key = Key::None;
  int finger = 0;         // touches; the mouse is finger 0 when it stands in for a touch
  glm::vec2 position{0};  // pixels, origin bottom-left
  glm::vec3 tilt{0};      // device gravity, for Tilt
};

// The input state of the current frame.
class InputState {
 public:
  void Push(const InputEvent& e) { queue_.push_back(e); }
  // Step 2: applies the queued events.
  void BeginFrame();

  bool GetKey(Key k) const { return held_[Index(k)]; }
  bool GetKeyDown(Key k) const { return down_[Index(k)]; }
  bool GetKeyUp(Key k) const { return up_[Index(k)]; }

  // Pointer (mouse, or the first touch).
  glm::vec2 pointerPosition() const { return pointer_; }
  glm::vec2 pointerDelta() const { return pointerDelta_; }
  bool pointerHeld() const { return pointerHeld_; }
  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  // Horizontal pointer movement this frame, in pixels scaled as a mouse axis.
  float horizontalAxis() const { return pointerDelta_.x * 0.1f; }

  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int i) const { return touches_.at(i); }
  const std::vector<Touch>& touches() const { return touches_; }

  glm::vec3 acceleration() const { return tilt_; }
  bool quitRequested() const { return quit_; }
  // So texts can name a key or a button, whichever the player is using.
  InputDevice lastDevice() const { return lastDevice_; }

  // The frame's events in arrival order (widgets dispatch pointer events from these).
  const std::vector<InputEvent>& frameEvents() const { return frame_; }

 private:
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::vector<InputEvent> queue_, frame_;
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  glm::vec2 pointer_{0}, pointerDelta_{0};
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
  std::vector<Touch> touches_;
  glm::vec3 tilt_{0, -1, 0};
  bool quit_ = false;
  InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace bl
