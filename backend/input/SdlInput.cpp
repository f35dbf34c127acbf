/*
 * Translates SDL events into the engine's key, pointer and touch events, and reports window
 * changes through Actions. Handle is the entry point. Keyboard keys, pad buttons, sticks and
 * triggers all pass through Press and Release, which count the sources holding each key, so the
 * engine sees one KeyDown and one KeyUp however many overlap. Mouse and finger positions are
 * converted with the scale and size from SetSurface, which therefore has to be kept up to date
 * when the window changes.
 */
#include "backend/input/SdlInput.h"

#include <SDL.h>

namespace bl {
namespace {
constexpr int kDeadZone = 12000;  // of 32767; a stick must move well past centre to steer
constexpr int kRelease = 8000;    // and come back this far to let go
}  // namespace

void SdlInput::SetSurface(float pixelScaleX, float pixelScaleY, int drawableWidth, int drawableHeight) {
  sx_ = pixelScaleX;
  sy_ = pixelScaleY;
  w_ = drawableWidth;
  h_ = drawableHeight;
}

glm::vec2 SdlInput::ToPixels(float x, float y) const {
  // Window y grows downwards, so it is scaled and then flipped: with a drawable 1440 high and a
  // scale of 2, y = 100 becomes 1240.
  return {x * sx_, static_cast<float>(h_) - y * sy_};
}

// Where two scancodes give one key, holding both counts as two sources in Press. Unmapped
// scancodes become None, which Press and Release ignore.
Key SdlInput::KeyForScancode(int sc) {
  switch (sc) {
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK: return Key::Escape;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_Q: return Key::Q;
    case SDL_SCANCODE_E: return Key::E;
    case SDL_SCANCODE_R: return Key::R;
    case SDL_SCANCODE_C: return Key::C;
    case SDL_SCANCODE_G: return Key::G;
    case SDL_SCANCODE_H: return Key::H;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_M: return Key::M;
    case SDL_SCANCODE_F5: return Key::F5;
    case SDL_SCANCODE_F11: return Key::F11;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return Key::LeftShift;
    default: return Key::None;
  }
}

// Searches upwards through the forward mapping, so the two can't disagree. The lowest scancode
// wins: Enter gives the main Return key, not the keypad's.
int SdlInput::ScancodeForKey(Key key) {
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    if (KeyForScancode(sc) == key) return sc;
  }
  return SDL_SCANCODE_UNKNOWN;
}

void SdlInput::Press(Key k, InputState& input) {
  if (k == Key::None) return;
  // Only the first source to hold the key sends KeyDown; later ones just raise the count.
  if (sources_[k]++ > 0) return;
  held_.insert(k);
  input.Push({InputEvent::Type::KeyDown, k});
}

void SdlInput::Release(Key k, InputState& input) {
  if (k == Key::None) return;
  auto it = sources_.find(k);
  // A release without a counted press is dropped, such as the key-up of an Alt+Enter or of a key
  // already let go on focus loss.
  if (it == sources_.end() || it->second == 0) return;
  // With stick and D-pad both held right the count is 2: letting go of one sends nothing, the
  // second sends KeyUp.
  if (--it->second > 0) return;
  held_.erase(k);
  input.Push({InputEvent::Type::KeyUp, k});
}

// Gives a new finger the smallest free id and returns the same one until it lifts. Without
// allocate an unknown finger gives -1, so callers can ignore moves and lifts that had no
// touch-down.
int SdlInput::FingerId(int64_t sdlFinger, bool allocate) {
  auto it = fingers_.find(sdlFinger);
  if (it != fingers_.end()) return it->second;
  if (!allocate) return -1;
  // The mouse pointer is finger 0, so that id stays reserved while its button is down.
  int id = mouseDown_ ? 1 : 0;
  // Raising id can make it equal to one already passed in this scan, so the scan repeats until a
  // full pass finds no match.
  for (bool taken = true; taken;) {
    taken = false;
    for (auto& [_, used] : fingers_) {
      if (used == id) {
        taken = true;
        ++id;
      }
    }
  }
  fingers_[sdlFinger] = id;
  return id;
}

void SdlInput::Axis(int axis, int value, InputState& input) {
  // Two thresholds stop a stick near the edge from flickering: 13000 turns the direction on, 9000
  // keeps it on, and 7000 lets it go.
  auto dir = [](int v, int current) {
    if (v > kDeadZone) return 1;
    if (v < -kDeadZone) return -1;
    if (current != 0 && std::abs(v) > kRelease) return current;
    return 0;
  };
  // Axis events arrive continuously, but keys change only when the direction does. On a swing from
  // one side to the other, the old key is released before the new one is pressed.
  auto setPair = [&](int& state, int next, Key neg, Key pos) {
    if (next == state) return;
    if (state < 0) Release(neg, input);
    if (state > 0) Release(pos, input);
    state = next;
    if (state < 0) Press(neg, input);
    if (state > 0) Press(pos, input);
  };
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: setPair(stickX_, dir(value, stickX_), Key::Left, Key::Right); break;
    // SDL's stick y grows downwards.
    case SDL_CONTROLLER_AXIS_LEFTY: setPair(stickY_, dir(-value, stickY_), Key::Down, Key::Up); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: {
      // The same two thresholds as the stick, chosen by whether the trigger already counts as
      // pulled.
      bool on = value > (rt_ ? kRelease : kDeadZone);
      // Compared with the old rt_, so each pull adds one source to Up and each let-go removes one.
      // The stick and D-pad can hold Up at the same time.
      if (on != rt_) on ? Press(Key::Up, input) : Release(Key::Up, input);
      rt_ = on;
      break;
    }
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: {
      bool on = value > (lt_ ? kRelease : kDeadZone);
      if (on != lt_) on ? Press(Key::Down, input) : Release(Key::Down, input);
      lt_ = on;
      break;
    }
    default: break;
  }
}

// Fields of actions that an event doesn't concern are left alone, so one Actions can gather the
// results of several events.
void SdlInput::Handle(const SDL_Event& e, InputState& input, Actions& actions) {
  using T = InputEvent::Type;
  switch (e.type) {
    case SDL_QUIT:
      input.Push({T::Quit});
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: actions.resized = true; break;
        case SDL_WINDOWEVENT_EXPOSED: actions.exposed = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          actions.exposed = true;
          actions.visible = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: actions.visible = false; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: actions.focused = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: {
          actions.focused = false;
          // Keys released while we were away never arrive: let go of them now.
          auto keys = held_;
          // Loops over a copy because Release erases from held_.
          for (Key k : keys) {
            // Forces the count to one source so that a single Release sends KeyUp, even if several
            // were holding the key.
            sources_[k] = 1;
            Release(k, input);
          }
          // Forgetting the stick and triggers matches the cleared counts; one still held presses
          // its key again at its next axis event.
          stickX_ = stickY_ = 0;
          lt_ = rt_ = false;
          break;
        }
        default: break;
      }
      break;
    case SDL_KEYDOWN: {
      // Repeats would raise the source count with no matching key-ups, and the key would stay
      // held.
      if (e.key.repeat) break;
      Key k = KeyForScancode(e.key.keysym.scancode);
      bool altEnter = k == Key::Enter && (e.key.keysym.mod & KMOD_ALT);
      if (k == Key::F11 || altEnter) actions.toggleFullscreen = true;
      // Alt+Enter only toggles fullscreen and is kept from the game as Enter; F11 is still passed
      // on as a key.
      if (!altEnter) Press(k, input);
      break;
    }
    case SDL_KEYUP:
      Release(KeyForScancode(e.key.keysym.scancode), input);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      input.Push({T::PointerDown, Key::None, 0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      // The mouseDown_ test drops a button-up whose press was not seen here, so each PointerUp
      // follows a PointerDown.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
      mouseDown_ = false;
      input.Push({T::PointerUp, Key::None, 0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      // Moves are sent with no button down too.
      input.Push({T::PointerMove, Key::None, 0, ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
      break;
    case SDL_FINGERDOWN: {
      int id = FingerId(e.tfinger.fingerId, true);
      // SDL gives touches as fractions of the window from the top left, so they use the drawable
      // size directly: y = 0.25 at height 720 becomes 540.
      glm::vec2 p(e.tfinger.x * w_, (1.f - e.tfinger.y) * h_);
      input.Push({T::TouchDown, Key::None, id, p});
      break;
    }
    case SDL_FINGERMOTION: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id < 0) break;
      input.Push({T::TouchMove, Key::None, id, {e.tfinger.x * w_, (1.f - e.tfinger.y) * h_}});
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerId(e.tfinger.fingerId, false);
      if (id < 0) break;
      // Frees the id for the next finger; the local copy still labels this TouchUp.
      fingers_.erase(e.tfinger.fingerId);
      input.Push({T::TouchUp, Key::None, id, {e.tfinger.x * w_, (1.f - e.tfinger.y) * h_}});
      break;
    }
    case SDL_CONTROLLERDEVICEADDED:
      // Sent for pads already plugged in at start too.
      if (!pads_.count(SDL_JoystickGetDeviceInstanceID(e.cdevice.which))) {
        // The added event carries a device index, while the removed event carries an instance id.
        // Pads are stored by instance id so that removal can find them.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
        }
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      Axis(e.caxis.axis, e.caxis.value, input);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      Key k = Key::None;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = Key::Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = Key::Right; break;
        case SDL_CONTROLLER_BUTTON_A: k = Key::Enter; break;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_START: k = Key::Escape; break;
        case SDL_CONTROLLER_BUTTON_X: k = Key::Space; break;
        case SDL_CONTROLLER_BUTTON_Y: k = Key::G; break;
        case SDL_CONTROLLER_BUTTON_BACK: k = Key::C; break;
        default: break;
      }
      // Buttons share the key counts with the keyboard and sticks; unmapped ones are still None
      // and do nothing.
      if (e.type == SDL_CONTROLLERBUTTONDOWN) {
        Press(k, input);
      } else {
        Release(k, input);
      }
      break;
    }
    default:
      break;
  }
}

void SdlInput::OpenGamepads() {
  // Pads present now arrive as SDL_CONTROLLERDEVICEADDED events, like later ones.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Closes the pads still plugged in. The class has no destructor to do it, so the owner must call
// this while SDL is still running; a repeated call finds the map empty.
void SdlInput::CloseGamepads() {
  for (auto& [_, pad] : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
}

}  // namespace bl
