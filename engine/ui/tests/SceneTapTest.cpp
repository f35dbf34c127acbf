/*
 * Checks presses that pass the UI and reach colliders in the scene. The set-up gives the event
 * system a physics raycast and puts a box in the middle of the camera's view; the tests then press
 * with and without widgets in the way. A scene object hears a single tap on the press, where a
 * widget hears down, up and click.
 */
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/tests/UiFixture.h"

namespace bl::test {
namespace {

// A car of the escape puzzle: it must see the tap before its Update of the same frame,
// while the touch is still in its began phase.
class TapProbe : public Behaviour, public PointerHandler {
 public:
  // True from Update until LateUpdate, so a tap that finds it false came before this frame's
  // Update.
  bool updatedThisFrame = false;
  bool sawBeganFirst = false;
  void Update() override { updatedThisFrame = true; }
  void LateUpdate() override { updatedThisFrame = false; }
  void OnTapped(const PointerEventData&) override {
    const InputState& in = Engine::Current().input();
    // Stays false if no tap arrives at all, so the test also proves delivery.
    sawBeganFirst =
        !updatedThisFrame && in.touchCount() == 1 && in.GetTouch(0).phase == TouchPhase::Began;
  }
};

class SceneTapTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    EventSystem::SetWorldRaycast(&Physics::RaycastObject);
    GameObject* camObj = GameObject::Create("Camera");
    camObj->SetTag("MainCamera");
    camObj->transform().SetLocalPosition({0, 1, -10});
    cam = camObj->AddComponent<Camera>();
    box = GameObject::Create("Box");
    box->transform().SetLocalPosition({0, 1, 0});
    // Two units wide around z = 0, so the near face is at z = -1, 9 units from the camera at z =
    // -10.
    box->AddComponent<BoxCollider>()->size = glm::vec3(2.f);
    box->AddComponent<PointerLog>();
    EventSystem::current();  // no canvas yet: asked for, as a 3D-only game does
  }
  Camera* cam = nullptr;
  GameObject* box = nullptr;
  const glm::vec2 centre{640, 360};
};

TEST_F(SceneTapTest, APressNoWidgetTakesReachesTheColliderUnderIt) {
  Down(centre);
  h.Frame();
  EXPECT_EQ(PointerLog::Take(), (std::vector<std::string>{"Box.tapped"})) << "on the press";
  // A scene object gets nothing for the release.
  Up(centre);
  h.Frame();
  EXPECT_TRUE(PointerLog::Take().empty());

  Tap({100, 100});
  EXPECT_TRUE(PointerLog::Take().empty()) << "nothing there";

  box->GetComponent<PointerLog>()->SetEnabled(false);
  Tap(centre);
  EXPECT_TRUE(PointerLog::Take().empty()) << "disabled handlers hear nothing";
}

TEST_F(SceneTapTest, WidgetsOverTheSceneTakeThePressFirst) {
  GameObject* canvas = MakeCanvas("Hud");
  GameObject* pause = Widget(canvas, "Pause", {0, 0}, {100, 100});
  Image* img = ImageOn(pause);
  pause->AddComponent<PointerLog>();
  Tap(centre);
  EXPECT_EQ(PointerLog::Take(),
            (std::vector<std::string>{"Pause.down", "Pause.up", "Pause.click"}));
  // With the image letting presses through, the same tap goes on to the box behind.
  img->raycastTarget = false;
  Tap(centre);
  EXPECT_EQ(PointerLog::Take(), (std::vector<std::string>{"Box.tapped"}));
}

TEST_F(SceneTapTest, AColliderNearerThanACameraCanvasStandsInFrontOfIt) {
  GameObject* canvas = MakeCanvas("Licence");
  auto* c = canvas->GetComponent<Canvas>();
  c->renderMode = CanvasRenderMode::ScreenSpaceCamera;
  c->worldCamera = cam;
  GameObject* bg = Widget(canvas, "BG", {0, 0}, {0, 0});
  bg->GetComponent<RectTransform>()->StretchToParent();
  ImageOn(bg);
  bg->AddComponent<PointerLog>();
  // A plane at 20 lies behind the box's face at 9, so the box takes the press; at 5 the canvas is
  // nearer and BG does.
  for (auto [plane, expected] : {std::pair{20.f, "Box.tapped"}, std::pair{5.f, "BG.down"}}) {
    SCOPED_TRACE(plane);
    c->planeDistance = plane;  // the box's face is 9 units from the camera
    Down(centre);
    h.Frame();
    EXPECT_EQ(PointerLog::Take(), (std::vector<std::string>{expected}));
    Up(centre);
    h.Frame();
    // Throws away what the release logged, so the next pass compares its press alone.
    PointerLog::Take();
  }
}

TEST_F(SceneTapTest, TheTapArrivesBeforeUpdateWhileTheTouchHasBegun) {
  auto* probe = box->AddComponent<TapProbe>();
  // Runs a frame without input first, so the touch does not arrive in the probe's first frame.
  h.Frame();
  Push(InputEvent::Type::TouchDown, centre);
  h.Frame();
  EXPECT_TRUE(probe->sawBeganFirst);
}

}  // namespace
}  // namespace bl::test
