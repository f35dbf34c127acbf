/*
 * Drives the UI's keyboard focus through real input events and checks where it lands and which
 * buttons get pressed. A test builds a small screen, presses keys through Key(), then reads the
 * focus by name and the clicks that the button listeners recorded. The event system and the key
 * bindings are reached through current(), so a test that changes the bindings has to put them
 * back.
 */
#include <string>
#include <vector>

#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/tests/UiFixture.h"

namespace bl::test {
namespace {

class KeyboardNavigatorTest : public UiTest {
 protected:
  // A screen of a 2 x 2 grid (A B / C D) with a Back button top-left.
  void BuildScreen() {
    screen = MakeCanvas("Screen");
    Add(screen, "Back", {-560, 300}, true);
    Add(screen, "A", {-100, 60});
    Add(screen, "B", {100, 60});
    Add(screen, "C", {-100, -60});
    Add(screen, "D", {100, -60});
  }
  Button* Add(GameObject* parent, const std::string& name, glm::vec2 at, bool cancel = false) {
    GameObject* go = Widget(parent, name, at, {120, 80});
    ImageOn(go);
    auto* b = go->AddComponent<Button>();
    b->cancel = cancel;
    b->AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Down and up each get a frame, so pressing the same key twice makes two separate presses.
  // Inside the class this method hides the enum of the same name, hence "enum Key" in
  // declarations; Key::Down still works because lookup before :: ignores functions.
  void Key(enum Key k) {
    h.engine().input().Push({InputEvent::Type::KeyDown, k});
    h.Frame();
    h.engine().input().Push({InputEvent::Type::KeyUp, k});
    h.Frame();
  }
  std::string Focused() {
    Button* b = EventSystem::current().navigator().focused();
    return b ? b->gameObject()->name() : "";
  }

  GameObject* screen = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(KeyboardNavigatorTest, ArrowsTabAndEnterWorkTheButtonsWithAVisibleFocus) {
  BuildScreen();
  h.Frame();
  EXPECT_EQ(Focused(), "");
  Key(Key::Down);  // the first key focuses the first button in reading order
  EXPECT_EQ(Focused(), "Back");
  GameObject* frame = h.Find("Screen/Back/Focus Frame");
  ASSERT_NE(frame, nullptr) << "the focus shows";
  EXPECT_FALSE(frame->GetComponent<Image>()->raycastTarget);
  struct Step {
    enum Key key;
    const char* then;
  };
  // Starts from Back. The arrows go by position and stop at an edge, while Tab goes in reading
  // order and wraps from D to Back.
  const Step steps[] = {{Key::Down, "A"},  {Key::Right, "B"}, {Key::Right, "B"} /* the edge */,
                        {Key::Down, "D"},  {Key::Left, "C"},  {Key::Up, "A"},
                        {Key::Tab, "B"},   {Key::Tab, "C"},   {Key::Tab, "D"},  {Key::Tab, "Back"}};
  for (const Step& s : steps) {
    Key(s.key);
    EXPECT_EQ(Focused(), s.then) << InputBindings::KeyName(s.key);
  }
  EXPECT_EQ(h.Find("Screen/A/Focus Frame"), nullptr) << "one frame, on the focus only";
  // From Back, Right reaches A. The single click expected below also shows that moving the focus
  // presses nothing.
  Key(Key::Right);
  Key(Key::Enter);
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
  // The pointer takes over: the frame goes.
  Tap({640, 360});
  EXPECT_EQ(h.Find("Screen/A/Focus Frame"), nullptr);
}

TEST_F(KeyboardNavigatorTest, APanelOnTopShutsOutTheScreenBehindAndEscapePressesItsCancel) {
  BuildScreen();
  GameObject* popup = MakeCanvas("Popup", 5);
  ImageOn(Widget(popup, "Backdrop", {0, 0}, {1280, 720}));
  Add(popup, "Stay", {-100, 0}, true);
  Add(popup, "Leave", {100, 0});
  h.Frame();
  std::vector<std::string> reachable;
  for (auto& t : KeyboardNavigator::Targets()) reachable.push_back(t.button->gameObject()->name());
  EXPECT_EQ(reachable, (std::vector<std::string>{"Stay", "Leave"}));
  Key(Key::Escape);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Stay"})) << "the panel's cancel, not the screen's Back";
  popup->SetActive(false);
  h.Frame();
  Key(Key::Escape);
  EXPECT_EQ(clicks.back(), "Back");
  // A game driving with the arrows keeps them; the back key still works.
  clicks.clear();
  // The claim is renewed before every frame, and Key() is not used because its second frame would
  // run without one. Down and Enter must do nothing; only Escape clicks.
  for (int i = 0; i < 3; ++i) {
    EventSystem::current().navigator().ClaimKeys();
    h.engine().input().Push({InputEvent::Type::KeyDown, i == 0 ? Key::Down : i == 1 ? Key::Enter : Key::Escape});
    h.Frame();
  }
  EXPECT_EQ(Focused(), "");
  EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(KeyboardNavigatorTest, ARemappedKeyMovesTheFocus) {
  BuildScreen();
  // A copy of the shared bindings, restored at the end. The checks between are EXPECT, since a
  // failed ASSERT would return before the restore.
  InputBindings saved = InputBindings::current();
  InputBindings::current().Bind(Action::MenuDown, {Key::S});
  h.Frame();
  Key(Key::Down);
  EXPECT_EQ(Focused(), "") << "Down is no longer bound";
  Key(Key::S);
  EXPECT_EQ(Focused(), "Back");
  InputBindings::current() = saved;
}

}  // namespace
}  // namespace bl::test
