/*
 * Feeds hand-built SDL events through SdlInput::Handle and checks the engine events and key states
 * that come out, so no window or device is needed. Small factories fill in one SDL_Event each, and
 * Feed plays a list of them as one frame and returns that frame's events. The input object, its
 * InputState and the Actions live as long as one test, so later Feed calls build on fingers, keys
 * and stick positions left by earlier ones.
 */
#include <gtest/gtest.h>
#include <SDL.h>

#include "backend/input/SdlInput.h"

namespace bl {
namespace {

class SdlInputTest : public ::testing::Test {
 protected:
  void SetUp() override { in.SetSurface(2.f, 2.f, 2560, 1440); }  // a high-DPI window of 1280 x 720 points

  // BeginFrame comes after the events, since it is what makes them show up in frameEvents and
  // GetKeyDown. The list is returned by value, so it stays valid across the next Feed. `actions`
  // is not reset here: a flag raised by one call is still set after the next.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) in.Handle(e, state, actions);
    state.BeginFrame();
    return state.frameEvents();
  }
  // SDL_Event is a union, so the motion and button members overlap and only the one matching
  // `type` may be filled. `which` is the mouse id; SDL_TOUCH_MOUSEID marks a mouse event that SDL
  // made from a touch.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike the
  // mouse's window points.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event KeyEv(Uint32 type, SDL_Scancode sc, bool repeat = false, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
  }
  static SDL_Event Pad(Uint32 type, int control, int value = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
      e.caxis.axis = static_cast<Uint8>(control);
      e.caxis.value = static_cast<Sint16>(value);
    } else {
      e.cbutton.button = static_cast<Uint8>(control);
    }
    return e;
  }

  SdlInput in;
  InputState state;
  SdlInput::Actions actions;
};

TEST_F(SdlInputTest, TheMouseIsThePointerInDrawablePixelsFromTheBottom) {
  auto ev = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 50), Mouse(SDL_MOUSEMOTION, 110, 50),
                  Mouse(SDL_MOUSEBUTTONUP, 110, 60)});
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].type, InputEvent::Type::PointerDown);
  // x is 100 * 2 = 200; y is 50 * 2 = 100 pixels from the top, thus 1440 - 100 = 1340 from the
  // bottom.
  EXPECT_EQ(ev[0].position, glm::vec2(200, 1440 - 100));
  EXPECT_EQ(ev[2].type, InputEvent::Type::PointerUp);
  EXPECT_EQ(ev[2].finger, 0);
  // A right click, and the mouse events SDL makes up from touches, are not the pointer.
  SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 5, 5);
  right.button.button = SDL_BUTTON_RIGHT;
  EXPECT_TRUE(Feed({right, Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID)}).empty());
}

TEST_F(SdlInputTest, FingersGetSmallIdsTheFirstBeingThePointer) {
  auto ev = Feed({Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 9002, 0.1f, 0.1f),
                  Finger(SDL_FINGERMOTION, 9002, 0.2f, 0.1f)});
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].finger, 0);
  // 0.5 * 2560 = 1280 across; 0.25 * 1440 = 360 down from the top, which is 1080 up from the
  // bottom.
  EXPECT_EQ(ev[0].position, glm::vec2(1280, 1080));
  EXPECT_EQ(ev[1].finger, 1);
  EXPECT_EQ(ev[2].type, InputEvent::Type::TouchMove);
  EXPECT_EQ(state.touchCount(), 2);
  EXPECT_TRUE(state.pointerHeld());
  // The first finger lifts; a new finger takes the free id 0 again.
  ev = Feed({Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 9003, 0.9f, 0.9f)});
  // Finger 9002 is still down and keeps id 1, so the newcomer gets the lowest id that is free, not
  // the next in sequence.
  EXPECT_EQ(ev[1].finger, 0);
  // Motion of a finger we never saw go down is dropped.
  EXPECT_TRUE(Feed({Finger(SDL_FINGERMOTION, 4242, 0.f, 0.f)}).empty());
}

TEST_F(SdlInputTest, KeysByPositionWithoutRepeatsAndReleasedOnFocusLoss) {
  Feed({KeyEv(SDL_KEYDOWN, SDL_SCANCODE_W), KeyEv(SDL_KEYDOWN, SDL_SCANCODE_W, true),
        KeyEv(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK)});
  EXPECT_TRUE(state.GetKeyDown(Key::W));
  EXPECT_TRUE(state.GetKeyDown(Key::Escape));  // Android's back key
  // Three events went in and two came out: the repeated W adds nothing.
  EXPECT_EQ(state.frameEvents().size(), 2u);
  SDL_Event blur{};
  blur.type = SDL_WINDOWEVENT;
  blur.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Feed({blur});
  EXPECT_FALSE(state.GetKey(Key::W));
  EXPECT_FALSE(state.GetKey(Key::Escape));

  Feed({KeyEv(SDL_KEYDOWN, SDL_SCANCODE_RETURN, false, KMOD_LALT)});
  EXPECT_TRUE(actions.toggleFullscreen);
  EXPECT_FALSE(state.GetKey(Key::Enter));  // Alt+Enter is for the window, not the game
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Feed({quit});
  EXPECT_TRUE(state.quitRequested());
}

TEST_F(SdlInputTest, GamepadsDriveTheSameKeys) {
  using A = InputEvent::Type;
  // The stick must pass the dead zone, and holds until it comes well back.
  EXPECT_TRUE(Feed({Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 9000)}).empty());
  // The threshold for pressing is higher than the one for letting go: 9000 from rest did nothing,
  // 20000 presses Right, and 10000 afterwards still holds it. This keeps a stick resting near one
  // threshold from flickering.
  Feed({Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 20000)});
  EXPECT_TRUE(state.GetKeyDown(Key::Right));
  Feed({Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 10000)});
  EXPECT_TRUE(state.GetKey(Key::Right));
  // The D-pad on the same key: letting go of one leaves it held by the other.
  Feed({Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
  Feed({Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, 0)});
  EXPECT_TRUE(state.GetKey(Key::Right));
  // Two sources held Right; centring the stick left one, and this release takes the last, so
  // exactly one KeyUp is due now.
  auto ev = Feed({Pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)});
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].type, A::KeyUp);
  // Full left sweeps straight across.
  Feed({Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, -30000)});
  EXPECT_TRUE(state.GetKey(Key::Left));
  Feed({Pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000),
        Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START), Pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_Y)});
  EXPECT_TRUE(state.GetKey(Key::Up));
  EXPECT_TRUE(state.GetKeyDown(Key::Escape));
  EXPECT_TRUE(state.GetKeyDown(Key::G));
}

// The trip starts from the key because the other direction need not close: the Escape and AC_BACK
// scancodes both give Key::Escape, and ScancodeForKey can return just one of them.
TEST(SdlInputKeys, ScancodesRoundTrip) {
  for (Key k : {Key::Space, Key::Escape, Key::W, Key::F11, Key::Left, Key::LeftShift}) {
    EXPECT_EQ(SdlInput::KeyForScancode(SdlInput::ScancodeForKey(k)), k);
  }
}

}  // namespace
}  // namespace bl
