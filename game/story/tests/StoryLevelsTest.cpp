/*
 * Plays the openings and endings of four career stories and checks what is shown at set moments.
 * Build makes a scene and fills the fixture's shared objects, a test wires them into a story
 * component's fields, and only then does the clock run. Time adds up across the calls, so a wait
 * is written as the moment wanted minus the time already spent. The two Expect helpers look 0.1 s
 * before and 0.1 s after a moment, to catch a change that comes early as well as late.
 */
#include <memory>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/ComponentRegistry.h"
#include "game/gameplay/tests/ModeSceneFixture.h"
#include "game/story/Level5CutSceneTrigger.h"
#include "game/story/Level6Behaviour.h"
#include "game/story/Level7Behaviour.h"
#include "game/story/Level9Behaviour.h"
#include "game/testing/TestClips.h"

namespace bl::test {
namespace {

class StoryLevelsTest : public ModeSceneTest {
 protected:
  // A "Career" scene at `level` with what every story needs: the chase rig's camera, the
  // steering image, the story's own object and a cut-scene set.
  GameObject* Build(int level) {
    // Levels count from zero here, so the level 5 test passes 4. This call comes first because the
    // next line reads `gm`.
    BuildModeScene("Career", level);
    GameObject* cam = Child(gm->chaseCamera->gameObject(), "Camera");
    camera = cam->AddComponent<Camera>();
    steering = GameObject::Create("Steering")->AddComponent<Image>();
    controls = GameObject::Create("Controls");
    waypoints = GameObject::Create("Waypoints");
    // Waypoints, box and ending start switched off, so finding one on later shows that the story
    // did it; controls and cut-scene are left as created.
    waypoints->SetActive(false);
    box = GameObject::Create("Box");
    box->SetActive(false);
    // Two levels below the box: a story given only the box has to find the text among its
    // descendants.
    label = Child(Child(box, "Frame"), "Label")->AddComponent<Text>();
    cutScene = GameObject::Create("CutScene");
    ending = GameObject::Create("Ending");
    ending->SetActive(false);
    return GameObject::Create("Story");
  }

  // Both parts must be on, so a check that this is false passes with either one hidden.
  bool ControlsShown() const { return controls->activeSelf() && steering->enabled(); }
  bool Waiting() const { return PlayerCues::current().waiting(); }

  // The player gets the controls between `at` - 0.1 s and `at` + 0.1 s.
  void ExpectControlsAt(double at) {
    // `at` counts from this call. Level 7 has run 8.1 s when it passes 15 - 8.1 = 6.9, so the
    // checks fall at 14.9 s and 15.1 s of the scene.
    h.RunFor(at - 0.1);
    EXPECT_FALSE(ControlsShown()) << "controls too early";
    EXPECT_TRUE(Waiting()) << "a cut-scene tells players to wait";
    h.RunFor(0.2);
    EXPECT_TRUE(ControlsShown()) << "controls after " << at << " s";
    h.Frame();
    EXPECT_FALSE(Waiting());
  }

  // EndingAnim at once, then the panel between `at` - 0.1 s and `at` + 0.1 s; a second later
  // the gameplay camera is back but draws nothing of the world.
  template <class Story>
  void ExpectEnding(Story* story, double at) {
    story->EndingAnim();
    h.RunFor(2.1);
    EXPECT_TRUE(ending->activeSelf());
    EXPECT_FALSE(camera->enabled()) << "the ending shows through its own camera";
    // With `at` = 5, 2.1 + 2.8 gives 4.9 s and the next run 5.1 s, one on each side of the panel's
    // opening.
    h.RunFor(at - 2.2);
    EXPECT_FALSE(gui->levelCleared());
    h.RunFor(0.2);
    EXPECT_TRUE(gui->levelCleared()) << "the panel opens from inside the ending";
    h.RunFor(1);
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(camera->farClipPlane, 1.f);
    EXPECT_FALSE(ending->activeSelf());
  }

  Camera* camera = nullptr;
  Image* steering = nullptr;
  GameObject *controls = nullptr, *waypoints = nullptr, *box = nullptr, *cutScene = nullptr,
             *ending = nullptr;
  Text* label = nullptr;
};

TEST_F(StoryLevelsTest, Level5TowsTheCarOnItsChainAfterTheCutScene) {
  GameObject* root = Build(4);
  GameObject* panel = Child(root, "CutScenePanel");
  auto* story = root->AddComponent<Level5CutSceneTrigger>();
  story->SteeringImage = steering;
  story->instructions = "Tow the car to the workshop";
  story->instrucionsText = label;
  story->waypoints = waypoints;
  story->gameplay = controls;
  story->instructionPanel = box;
  story->cutScene = cutScene;
  story->cutScenePanel = panel;
  story->gameplayCamera = camera;
  GameObject* towed = GameObject::Create("Towed");
  towed->SetActive(false);
  // Position and scale are set well away from zero and one, so the checks below prove that hanging
  // the car on the chain resets both.
  towed->transform().SetPosition({50, 3, 50});
  towed->transform().SetLocalScale(glm::vec3(2));
  auto* towedBox = towed->AddComponent<BoxCollider>();
  towedBox->size = {1.8f, 1.2f, 4.5f};
  towedBox->center = {0, 0.9f, 0};
  story->carToTakeWorkshop = towed;

  h.Frame();
  EXPECT_EQ(chain->parent(), Car(0)) << "the chain hangs on the car being driven";
  EXPECT_FLOAT_EQ(chain->transform().localPosition().z, 2.1f) << "at its front";
  EXPECT_FALSE(steering->enabled()) << "hidden before the cut-scene's first step";
  EXPECT_TRUE(chain->activeSelf());
  EXPECT_EQ(story->carRigidbody(), Car(0)->GetComponent<Rigidbody>());
  EXPECT_FALSE(controls->activeSelf());
  EXPECT_FALSE(camera->enabled());
  h.RunFor(3.1);
  EXPECT_TRUE(box->activeSelf());
  EXPECT_EQ(label->text(), "Tow the car to the workshop");
  Car(0)->SetActive(false);  // the last step switches the car on whatever it was
  // The single frame above counts as 1/60 s and 3.1 s followed it, so this is the 8 s mark of the
  // scene.
  ExpectControlsAt(8 - 3.1 - 1.0 / 60);
  EXPECT_TRUE(camera->enabled());
  EXPECT_TRUE(Car(0)->activeSelf());
  EXPECT_FALSE(cutScene->activeSelf());
  EXPECT_FALSE(box->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(waypoints->activeSelf());
  EXPECT_TRUE(towed->activeSelf());
  EXPECT_EQ(towed->parent(), chain);
  EXPECT_EQ(towed->transform().localPosition(), glm::vec3(0));
  EXPECT_EQ(towed->transform().localScale(), glm::vec3(1));
  EXPECT_EQ(gm->chaseCamera->followDistance, 3.f);
  EXPECT_EQ(gm->chaseCamera->followHeight, 2.f);
  // On the chain the towed car is part of the car being driven: solid to the world, but
  // nothing between the two to push them apart.
  EXPECT_EQ(towedBox->attachedRigidbody(), Car(0)->GetComponent<Rigidbody>());
  const glm::vec3 at = Car(0)->transform().position();
  h.RunFor(1);
  EXPECT_LT(glm::length(Car(0)->transform().position() - at), 0.05f) << "the car stays where it stood";
}

TEST_F(StoryLevelsTest, Level6OpensForFourteenSecondsAndTheBoyRejoicesAtTheEnd) {
  // The ending lasts 5 s plus the joyful clip, so 2.5 s and 0 s tell a wait that follows the clip
  // from a fixed one. Build runs again in each pass and points the shared fields at new objects.
  for (float joy : {2.5f, 0.f}) {
    SCOPED_TRACE(joy);
    auto* story = Build(5)->AddComponent<Level6Behaviour>();
    GameObject* boy = Child(ending, "Boy");
    auto* anim = boy->AddComponent<Animator>();
    anim->states.resize(2);
    anim->states[0].name = "idle";
    anim->states[0].clip = TimedClip("boy_idle", 1);
    anim->states[1].name = "Excited";
    anim->states[1].clip = TimedClip("boy_excited", 1);
    story->SteeringImage = steering;
    story->gameplayCamera = camera;
    story->gameplay = controls;
    story->cutScene1 = cutScene;
    story->cutScene2 = ending;
    story->boyAnim = anim;
    story->joyfullAnim = TimedClip("boy_joy", joy);
    story->instructionBox = box;
    story->instructions = "Park by the boy";
    h.RunFor(7.1);
    EXPECT_FALSE(cutScene->activeSelf());
    EXPECT_TRUE(camera->enabled());
    EXPECT_EQ(label->text(), "Park by the boy");
    // The first cut-scene is over by 7.1 s, yet the controls stay away until 14 s: the helper
    // looks at 13.9 s and 14.1 s.
    ExpectControlsAt(14 - 7.1);

    story->EndingAnim();
    EXPECT_FALSE(controls->activeSelf()) << "only level 6 takes the controls away";
    // With a 2.5 s clip the three runs end at 4.6, 7.4 and 7.6 s, around the 7.5 s mark; with a
    // zero-length one, at 2.1, 4.9 and 5.1 s.
    h.RunFor(2.1 + joy);
    EXPECT_EQ(anim->currentState(), "Excited");
    h.RunFor(2.8);
    EXPECT_FALSE(gui->levelCleared());
    h.RunFor(0.2);
    EXPECT_TRUE(gui->levelCleared()) << "5 s plus the joyful clip";
    h.RunFor(1);
    EXPECT_EQ(camera->farClipPlane, 1.f);
    EXPECT_TRUE(camera->enabled());
  }
}

TEST_F(StoryLevelsTest, Level7PhoneShotThenTheMechanicWalksUp) {
  auto* story = Build(6)->AddComponent<Level7Behaviour>();
  GameObject* phoneCam = Child(cutScene, "PhoneCamera");
  GameObject* walkCam = Child(cutScene, "WalkCamera", false);
  GameObject* mechanic = Child(cutScene, "Mechanic");
  auto* anim = mechanic->AddComponent<Animation>();
  // Off, so that a clip found playing later is the story's doing.
  anim->playAutomatically = false;
  anim->clips = {TimedClip("mechanic_walk", 3)};
  // Made through the registry by name; the unchecked cast needs the registered component to be a
  // Behaviour, and only its enabled switch is used here.
  auto* walker = static_cast<Behaviour*>(ComponentRegistry::Get().Create("WaypointSystem", *mechanic));
  walker->SetEnabled(false);
  GameObject* toolBox = Child(mechanic, "ToolBox", false);
  story->SteeringImage = steering;
  story->waypoints = waypoints;
  story->gameplayCamera = camera;
  story->instructions = "The mechanic is waiting";
  story->cutScene = cutScene;
  story->cutScene2 = ending;
  story->gameControls = controls;
  story->walkCamera = walkCam;
  story->phoneCamera = phoneCam;
  story->walk = TimedClip("mechanic_walk", 3);
  story->mechanicAnim = anim;
  story->toolBox = toolBox;
  story->instructionsBox = box;
  // The cut from phone to walk is pinned between 4.9 and 5.1 s; 3 s more, the length of the walk
  // clip, brings the scene to 8.1 s.
  h.RunFor(4.9);
  EXPECT_TRUE(phoneCam->activeSelf());
  EXPECT_FALSE(waypoints->activeSelf());
  h.RunFor(0.2);
  EXPECT_FALSE(phoneCam->activeSelf());
  EXPECT_TRUE(walkCam->activeSelf());
  EXPECT_TRUE(anim->IsPlaying("mechanic_walk"));
  EXPECT_TRUE(walker->enabled());
  EXPECT_TRUE(toolBox->activeSelf());
  h.RunFor(3);
  EXPECT_TRUE(waypoints->activeSelf());
  EXPECT_FALSE(cutScene->activeSelf());
  EXPECT_EQ(label->text(), "The mechanic is waiting");
  ExpectControlsAt(15 - 8.1);
  ExpectEnding(story, 5);
  EXPECT_TRUE(controls->activeSelf()) << "levels 7 and 9 leave the controls as they are";
}

TEST_F(StoryLevelsTest, Level9CharacterWalksUpThenThePlayerDrives) {
  auto* story = Build(8)->AddComponent<Level9Behaviour>();
  GameObject* walkerObj = Child(cutScene, "Character");
  auto* anim = walkerObj->AddComponent<Animation>();
  anim->playAutomatically = false;
  anim->clip = TimedClip("character_walk", 3);
  auto* walker = static_cast<Behaviour*>(ComponentRegistry::Get().Create("WaypointSystem", *walkerObj));
  walker->SetEnabled(false);
  story->SteeringImage = steering;
  story->waypoints = waypoints;
  story->gameControls = controls;
  story->gameplayCamera = camera;
  story->cutScene = cutScene;
  story->cutScene2 = ending;
  story->instructionsBox = box;
  story->instructions = "Follow her";
  // The story is given the walker alone, yet the Animation on the same object has to play too.
  story->waypointSystem = walker;
  h.RunFor(1.7);
  EXPECT_FALSE(walker->enabled());
  h.RunFor(0.2);
  EXPECT_TRUE(walker->enabled());
  EXPECT_TRUE(anim->isPlaying());
  ExpectControlsAt(9.8 - 1.9);
  EXPECT_TRUE(waypoints->activeSelf());
  ExpectEnding(story, 5);
}

}  // namespace
}  // namespace bl::test
