/*
 * Exercises InputState one frame at a time: a test queues events with Push, calls BeginFrame to
 * start a frame, then reads what that frame shows. The three tests cover the edges and held state
 * of a key, pointer movement, and the phases a touch goes through from press to release.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"

namespace bl {
namespace {

InputEvent Ev(InputEvent::Type t, glm::vec2 p, int finger = 0) {
  InputEvent e{t};
  e.position = p;
  e.finger = finger;
  return e;
}

TEST(InputStateTest, KeysGoDownHeldAndUpOncePerPress) {
  InputState in;
  in.Push({InputEvent::Type::KeyDown, Key::Space});
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKey(Key::Space));
  in.Push({InputEvent::Type::KeyDown, Key::Space});  // key repeat
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown(Key::Space));
  EXPECT_TRUE(in.GetKey(Key::Space));
  in.Push({InputEvent::Type::KeyUp, Key::Space});
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp(Key::Space));
  EXPECT_FALSE(in.GetKey(Key::Space));
}

TEST(InputStateTest, APressIsNotMovement) {
  InputState in;
  in.Push(Ev(InputEvent::Type::PointerDown, {900, 300}));
  in.BeginFrame();
  EXPECT_TRUE(in.pointerDown());
  EXPECT_FLOAT_EQ(in.horizontalAxis(), 0.f);
  // The press set the pointer to x = 900, so this first move gives 910 - 900 = 10 and not the jump
  // from wherever the pointer was before.
  in.Push(Ev(InputEvent::Type::PointerMove, {910, 300}));
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.pointerDelta().x, 10.f);
}

TEST(InputStateTest, TouchPhasesIncludingATapWithinOneFrame) {
  InputState in;
  in.Push(Ev(InputEvent::Type::TouchDown, {10, 10}, 1));
  in.Push(Ev(InputEvent::Type::TouchUp, {10, 10}, 1));
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  // Nothing is pushed for this frame: the release that arrived together with the press is held
  // back, so the tap shows Began and Ended in turn.
  in.BeginFrame();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
  in.BeginFrame();
  EXPECT_EQ(in.touchCount(), 0);

  in.Push(Ev(InputEvent::Type::TouchDown, {10, 10}, 2));
  in.BeginFrame();
  // The first frame reports Began; a second one without a move makes it Stationary.
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Stationary);
  in.Push(Ev(InputEvent::Type::TouchMove, {15, 10}, 2));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(in.GetTouch(0).deltaPosition.x, 5.f);
  in.Push(Ev(InputEvent::Type::TouchUp, {15, 10}, 2));
  in.BeginFrame();
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace bl
