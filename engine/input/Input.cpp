/*
 * Turns the raw events queued since the last frame into the state that game code reads during this
 * one. BeginFrame first clears what lasts a single frame and ages the touches, then takes over the
 * queue and applies its events in order. Held keys, the pointer position, tilt and the quit
 * request carry over from frame to frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace bl {

void InputState::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  pointerDown_ = pointerUp_ = false;
  pointerDelta_ = {0, 0};
  // Touches that ended last frame go; the rest are stationary until they move.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : touches_) {
    // A touch that began and ended in one frame is Began there, Ended in this one, and erased at
    // the start of the next.
    t.phase = t.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
    t.endsNextFrame = false;
    t.deltaPosition = {0, 0};
  }
  frame_ = std::move(queue_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly; events pushed
  // from now on wait for the next frame.
  queue_.clear();
  auto touch = [&](int finger) -> Touch* {
    for (auto& t : touches_) {
      if (t.fingerId == finger) return &t;
    }
    return nullptr;
  };
  for (const auto& e : frame_) {
    switch (e.type) {
      case InputEvent::Type::KeyDown:
        lastDevice_ = InputDevice::Keys;
        // A repeated KeyDown for a held key is no new press. A press and release in one frame
        // leave both the down and up flags set, with held false.
        if (!held_[Index(e.key)]) down_[Index(e.key)] = true;
        held_[Index(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        if (held_[Index(e.key)]) up_[Index(e.key)] = true;
        held_[Index(e.key)] = false;
        break;
      case InputEvent::Type::PointerDown:
      case InputEvent::Type::TouchDown: {
        lastDevice_ = InputDevice::Pointer;
        if (e.finger == 0) {
          // A press lands where it lands: the jump from the last position is not movement.
          pointer_ = e.position;
          pointerHeld_ = pointerDown_ = true;
        }
        Touch* t = touch(e.finger);
        if (!t) {
          touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
        } else {
          t->position = e.position;
          t->phase = TouchPhase::Began;
        }
        break;
      }
      case InputEvent::Type::PointerMove:
      case InputEvent::Type::TouchMove: {
        if (e.finger == 0) {
          // Moves add up: from x = 10 to 14 and then to 11 gives 4 - 3 = 1.
          pointerDelta_ += e.position - pointer_;
          pointer_ = e.position;
        }
        if (Touch* t = touch(e.finger)) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        }
        break;
      }
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::TouchUp:
        if (e.finger == 0) {
          pointerDelta_ += e.position - pointer_;
          pointer_ = e.position;
          pointerHeld_ = false;
          pointerUp_ = true;
        }
        if (Touch* t = touch(e.finger)) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          // A tap within one frame still shows its Began phase to this frame's readers.
          if (t->phase == TouchPhase::Began) {
            t->endsNextFrame = true;
          } else {
            t->phase = TouchPhase::Ended;
          }
        }
        break;
      case InputEvent::Type::Tilt:
        tilt_ = e.tilt;
        break;
      case InputEvent::Type::Quit:
        quit_ = true;
        break;
    }
  }
}

}  // namespace bl
