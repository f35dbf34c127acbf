/*
 * Checks the feedback a hit or a rough road gives: the freeze and damage bar, the blinking prop
 * with its sound, the speech bubble and the collision view. Each test starts from an empty scene
 * with a tagged car that has a rigid body and no gravity. Some let physics report the contact,
 * others fill in a Collision or pass a collider and call the handler themselves, which fixes the
 * moment of the hit. Time moves only as the harness steps it, so the waits are chosen to fall just
 * before or after a change.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/story/CollisionDetection.h"
#include "game/story/HitDialogue.h"
#include "game/story/SpeechOnHit.h"
#include "game/story/VehicleCollisionDetector.h"
#include "game/story/VehicleShaker.h"
#include "game/testing/GameHarness.h"

namespace bl::test {
namespace {

// Repeats the red that the detector keeps private to its own source file; the two must stay equal.
constexpr Color kRed{1, 0, 0, 1};

class HitFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Career"));
    car = GameObject::Create("Car");
    car->SetTag("Player");
    car->transform().SetPosition({0, 1, 0});
    // The scene has no ground, so without this the car would fall away from the spot where the
    // tests need it.
    car->AddComponent<Rigidbody>()->SetUseGravity(false);
    carCollider = car->AddComponent<BoxCollider>();
    carCollider->size = {1.8f, 1.4f, 4.2f};
  }

  // The shake event's trigger on the road, with its panel and damage bar.
  VehicleShaker* BuildShaker(float fill, float damageVal) {
    GameObject* go = GameObject::Create("Pothole");
    // The same spot as the car, so the two overlap from the start and the event begins without any
    // driving.
    go->transform().SetPosition({0, 1, 0});
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {4, 2, 4};
    auto* s = go->AddComponent<VehicleShaker>();
    s->instructionsPanel = Child(go, "Panel", false);
    s->instructionsText = Child(s->instructionsPanel.get(), "Label")->AddComponent<Text>();
    s->instructions = "Mind the potholes!";
    s->damageBar = Child(go, "DamageBar", false);
    s->damageBarFiller = Child(s->damageBar.get(), "Fill")->AddComponent<Image>();
    s->damageBarFiller->SetFillAmount(fill);
    s->damageVal = damageVal;
    return s;
  }

  float Fill(VehicleShaker* s) const { return s->damageBarFiller->fillAmount(); }

  GameHarness h;
  GameObject* car = nullptr;
  BoxCollider* carCollider = nullptr;
};

TEST_F(HitFeedbackTest, ShakeFreezesTheWorldForFiveRealSecondsThenDrainsTheBar) {
  TweenAnimation* shake = AddTween(car);
  VehicleShaker* s = BuildShaker(1, 0.3f);
  h.Frame();
  h.Frame();
  EXPECT_TRUE(shake->isPlaying()) << "the car's own shake plays as it drives in";
  h.RunFor(1.5);
  EXPECT_TRUE(s->instructionsPanel->activeSelf());
  EXPECT_EQ(s->instructionsText->text(), "Mind the potholes!");
  EXPECT_EQ(Time::timeScale(), 0.f);
  const double frozenAt = Time::time();
  // 4.9 s and then 0.2 s fall on either side of the 5 s real-time wait, which shows both that the
  // freeze lasts and that it ends.
  h.RunFor(4.9);
  EXPECT_EQ(Time::time(), frozenAt) << "game time stands still";
  h.RunFor(0.2);
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_FALSE(s->instructionsPanel->activeSelf());
  EXPECT_FALSE(s->gameObject()->GetComponent<BoxCollider>()->enabled()) << "the event happens once";
  EXPECT_TRUE(s->damageBar->activeSelf());
  h.RunFor(1.5);
  EXPECT_NEAR(Fill(s), 0.7f, 0.02f) << "one step drains damageVal in about a second";
  // A step is about 1 s of draining and then a 10 s wait, so the second starts about 11 s after
  // the first. This reading comes at about 9.6 s and still finds 0.7; the one 3 s later finds 0.7
  // - 0.3 = 0.4.
  h.RunFor(8);
  EXPECT_NEAR(Fill(s), 0.7f, 0.02f);
  h.RunFor(3);
  EXPECT_NEAR(Fill(s), 0.4f, 0.02f) << "the next step comes 10 s later";
}

TEST_F(HitFeedbackTest, DamageBarSteps) {
  struct Case {
    float fill, damageVal;
    float after30s;  // fill 30 s into the routine
    bool punched;
  };
  // In the third row the target is 0.2 - 0.3 = -0.1, so the drain ends on its test against 0 and
  // not on the target. In the fourth the target is 0.6, above the fill, so nothing drains.
  const Case cases[] = {
      {1, 0, 1, true},         // never lowered, punched every 10 s
      {0, 0.3f, 0, false},     // an empty bar is shown and nothing more
      {0.2f, 0.3f, 0, true},   // the last step stops at 0
      {0.5f, -0.1f, 0.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fill << " - " << c.damageVal);
    VehicleShaker* s = BuildShaker(c.fill, c.damageVal);
    // Started by hand, so the bar shows at once and not only after the trigger's shake and freeze.
    s->StartCoroutine(s->DamageBarRoutine());
    EXPECT_TRUE(s->damageBar->activeSelf());
    // 0.3 s is inside the 1 s punch, so a punched bar is caught while its scale is off 1.
    h.RunFor(0.3);
    const bool punched = s->damageBar->transform().localScale() != glm::vec3(1);
    EXPECT_EQ(punched, c.punched);
    h.RunFor(30);
    EXPECT_NEAR(Fill(s), c.after30s, 1e-4f);
    h.world().Destroy(s->gameObject());
    h.Frame();
  }
}

TEST_F(HitFeedbackTest, ShakeCutShortStillRestartsTheWorld) {
  VehicleShaker* s = BuildShaker(1, 0.3f);
  // Just past the 1.5 s wait that comes before the freeze, so the world is standing still here.
  h.RunFor(1.6);
  ASSERT_EQ(Time::timeScale(), 0.f);
  s->gameObject()->SetActive(false);  // the level is left while the panel shows
  EXPECT_EQ(Time::timeScale(), 1.f);
  // Longer than the 5 s the panel would have stayed, so a routine that outlived the switch-off
  // would have had time to act.
  h.RunFor(6);
  EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(HitFeedbackTest, StruckPropBlinksSevenTimesEndsRedAndSoundsEveryTime) {
  GameObject* sfx = GameObject::Create("HitSfx");
  sfx->SetTag("HitSfxPlayer");
  auto* source = sfx->AddComponent<AudioSource>();
  // The source must stay silent by itself, so that the one clip recorded below can only come from
  // the knock.
  source->playOnAwake = false;
  source->clip = {"hit", 0.3f};
  GameObject* cone = GameObject::Create("Cone");
  auto* r = cone->AddComponent<MeshRenderer>();
  r->mesh = "cone";
  auto* d = cone->AddComponent<VehicleCollisionDetector>();
  h.Frame();
  ClearPlayed();
  Collision hit;
  hit.gameObject = car;
  // The detector ignores a contact without a rigid body, so a hand-made hit has to carry one.
  hit.rigidbody = car->GetComponent<Rigidbody>();
  d->OnCollisionEnter(hit);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"hit"});
  int changes = 0;
  Color last = r->material.color;
  // Five seconds of single frames outlast the 3.5 s blink. The colour flips at 0, 0.5, 1 and so on
  // up to 3 s, which makes seven changes; an odd number takes a prop that was not red to red.
  for (int i = 0; i < 60 * 5; ++i) {
    h.Frame();
    if (!(r->material.color == last)) ++changes;
    last = r->material.color;
  }
  EXPECT_EQ(changes, 7);
  EXPECT_EQ(r->material.color, kRed);
  ClearPlayed();
  // The prop is red now, so no new blink starts, but the sound does not depend on the colour and
  // plays again.
  d->OnCollisionEnter(hit);
  h.RunFor(2);
  EXPECT_EQ(r->material.color, kRed) << "a red prop does not blink again";
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"hit"});
}

// A prop standing on the ground is not knocked by it; the car running into it is.
TEST_F(HitFeedbackTest, AConeOnTheGroundWaitsForARealKnock) {
  GameObject* ground = GameObject::Create("Ground");
  ground->transform().SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
  GameObject* cone = GameObject::Create("Cone");
  // The ground's top is at y = 0 and the cone's box reaches down to its own origin, so the cone
  // drops 2 cm and lands. That gives a real contact with a collider that has no rigid body.
  cone->transform().SetPosition({0, 0.02f, 6});
  auto* r = cone->AddComponent<MeshRenderer>();
  r->mesh = "cone";
  const Color start = r->material.color;
  auto* box = cone->AddComponent<BoxCollider>();
  box->size = {0.4f, 0.7f, 0.4f};
  box->center = {0, 0.35f, 0};
  cone->AddComponent<Rigidbody>()->SetMass(4);
  auto* d = cone->AddComponent<VehicleCollisionDetector>();
  h.RunFor(1.5);
  EXPECT_EQ(d->knocks(), 0) << "standing on the ground is no knock";
  EXPECT_EQ(r->material.color, start);
  // The car's nose is at z = 2.1 and the cone's near side at 5.8, so at 6 m/s the 3.7 m gap closes
  // in about 0.6 s, well within the 2 s limit.
  car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 6});
  ASSERT_TRUE(h.RunUntil([&] { return d->knocks() > 0; }, 2)) << "the car never knocked it";
  // The first flip comes a frame after the knock and holds for half a second, so 0.1 s later the
  // prop is still red.
  h.RunFor(0.1);
  EXPECT_FALSE(r->material.color == start) << "a real knock blinks";
}

TEST_F(HitFeedbackTest, SpeechPopUpFacesTheCameraFloatsUpAndGoes) {
  GameObject* go = GameObject::Create("Speech");
  go->transform().SetPosition({0, 2, 10});
  go->transform().SetLocalScale(glm::vec3(0));
  auto* quad = go->AddComponent<MeshRenderer>();
  auto* d = go->AddComponent<HitDialogue>();
  d->scaleUpTime = 0.5f;
  d->moveTime = 60;
  // With a single entry the text is certain, however the component picks among them.
  d->dialoguesObj = {"speech_ouch"};
  d->sprite = quad;
  // The chase camera behind and above the car, well off the line from the bubble to the car.
  GameObject* camObj = GameObject::Create("Chase Camera");
  camObj->transform().SetPosition({-6, 4, -5});
  camObj->AddComponent<Camera>();
  // The Ref turns empty when the object is destroyed, which a plain pointer could not show.
  Ref<GameObject> ref = go;
  h.Frame();
  EXPECT_EQ(d->shown(), "speech_ouch");
  EXPECT_EQ(quad->material.texture, "speech_ouch");
  h.RunFor(0.6);
  EXPECT_NEAR(go->transform().localScale().x, 1, 1e-3);
  // The dot product of two unit vectors is the cosine of the angle between them, so 0.99 allows
  // about 8 degrees.
  auto facesCamera = [&] {
    const glm::vec3 toCam = glm::normalize(camObj->transform().position() - go->transform().position());
    return glm::dot(go->transform().forward(), toCam);
  };
  EXPECT_GT(facesCamera(), 0.99f) << "read face-on, not edge-on";
  // The camera swings round; the bubble turns with it within the frame.
  camObj->transform().SetPosition({8, 3, 4});
  h.Frame();
  EXPECT_GT(facesCamera(), 0.99f);
  h.RunFor(2);
  EXPECT_NEAR(go->transform().position().y, 3, 1e-2) << "a metre up";
  // With the 0.6 s and 2 s before it this reaches about 6 s of the bubble's life; the last 0.2 s
  // carries it past 6.1 s.
  h.RunFor(3.4);
  EXPECT_TRUE(ref) << "still there at 6 s";
  h.RunFor(0.2);
  EXPECT_FALSE(ref) << "gone 6.1 s after it came";
}

TEST_F(HitFeedbackTest, ARunInMakesTheOneHitSpeakUpOnceInAWhile) {
  GameObject* parked = GameObject::Create("Parked");
  parked->transform().SetPosition({3, 0, 3});
  auto* s = parked->AddComponent<SpeechOnHit>();
  h.Frame();
  auto bubbles = [&] { return h.world().FindObjectsOfType<HitDialogue>().size(); };
  Collision walker;
  walker.gameObject = GameObject::Create("Walker");
  s->OnCollisionEnter(walker);
  EXPECT_EQ(bubbles(), 0u) << "only the player's car";
  Collision hit;
  hit.gameObject = car;
  s->OnCollisionEnter(hit);
  ASSERT_EQ(bubbles(), 1u);
  // The parked object's (3, 0, 3) plus the default offset (0, 2.2, 0).
  EXPECT_EQ(h.world().FindObjectOfType<HitDialogue>()->transform().position(), glm::vec3(3, 2.2f, 3));
  h.RunFor(1);
  s->OnCollisionEnter(hit);
  EXPECT_EQ(bubbles(), 1u) << "a scrape is one bubble";
  // 1 s and 2.1 s make 3.1 s since the first bubble, just over the default cooldown of 3 s.
  h.RunFor(2.1);
  s->OnCollisionEnter(hit);
  EXPECT_EQ(bubbles(), 2u);
  // Counted from the second bubble, this outlasts its 6.1 s; the first is 3.1 s older and has gone
  // before it.
  h.RunFor(6.2);
  EXPECT_EQ(bubbles(), 0u) << "each floats away and goes";
}

TEST_F(HitFeedbackTest, CollisionViewGoesOffWhenSomethingElseLeaves) {
  GameObject* view = GameObject::Create("View");
  view->SetTag("colcamview");
  auto* frame = view->AddComponent<Image>();
  GameObject* raw = GameObject::Create("Raw");
  raw->SetTag("colcamraw");
  auto* picture = raw->AddComponent<RawImage>();
  GameObject* caption = GameObject::Create("Caption");
  caption->SetTag("colcamtext");
  auto* text = caption->AddComponent<Text>();
  GameObject* zone = GameObject::Create("Zone");
  GameObject* cam = Child(zone, "CollisionCamera");
  auto* c = zone->AddComponent<CollisionDetection>();
  GameObject* other = GameObject::Create("Walker");
  auto* otherCollider = other->AddComponent<BoxCollider>();
  h.Frame();
  // The player's own car leaving must change nothing; the untagged walker leaving below switches
  // all four parts off.
  c->OnTriggerExit(*carCollider);
  EXPECT_TRUE(frame->enabled() && picture->enabled() && text->enabled() && cam->activeSelf());
  c->OnTriggerExit(*otherCollider);
  // Under EXPECT_FALSE the "or" demands that each of the four is off, so one part left on fails
  // the test.
  EXPECT_FALSE(frame->enabled() || picture->enabled() || text->enabled() || cam->activeSelf());
  c->ActivateCam();
  EXPECT_TRUE(frame->enabled() && picture->enabled() && text->enabled() && cam->activeSelf());

  c->SlowMo();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.2f);
  h.RunFor(1.1);
  EXPECT_EQ(Time::timeScale(), 1.f) << "slow motion ends at normal speed";
}

}  // namespace
}  // namespace bl::test
