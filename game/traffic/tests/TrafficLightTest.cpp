/*
 * Steps traffic lights frame by frame and checks which lamp is lit, then checks two neighbours: a
 * zone that arms checkers when the player leaves it, and a stop line that adds a waiting point to
 * a route. One helper builds the lights and another turns the three lamps into a colour number, so
 * the timing tests compare plain integers. Durations are counted in frames of 1/60 s and compared
 * with a tolerance of one and a half frames. Fields are filled in after a component is added and
 * before the next frame is run; keep that order in new cases.
 */
#include <vector>

#include "game/traffic/SignalHandler.h"
#include "game/traffic/StopLine.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/tests/TrafficFixture.h"

namespace bl::test {
namespace {

// A colour here is a lamp's index in `lights`, and the lamps are pushed in the order of the
// LightType values: red 0, yellow 1, green 2.
class TrafficLightTest : public TrafficTest {
 protected:
  TrafficLight* Light(const std::string& name, LightType first) {
    GameObject* go = Make(name);
    auto* light = go->AddComponent<TrafficLight>();
    for (const char* lamp : {"Red", "Yellow", "Green"}) {
      // Placed all on, as a level might leave them: the light sets them.
      light->lights.push_back(Make(lamp, {}, go));
    }
    light->lightType = first;
    return light;
  }

  // The lit lamp as a colour, -1 unless exactly one lamp is lit.
  static int Lit(TrafficLight* l) {
    // The count rejects mixed states: with red and green both on, `lit` ends at 2, but a count of
    // 2 makes the answer -1.
    int lit = -1, count = 0;
    for (int i = 0; i < 3; ++i) {
      if (l->lights[i]->activeSelf()) {
        lit = i;
        ++count;
      }
    }
    return count == 1 ? lit : -1;
  }

  struct Phase {
    int colour;
    double seconds;
  };
  // What the light shows over `seconds`, as colour runs.
  std::vector<Phase> Record(TrafficLight* l, double seconds) {
    std::vector<Phase> out;
    // Adding 0.5 rounds to the nearest frame instead of cutting down, so 31 s gives 1860 frames.
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      h.Frame();
      int c = Lit(l);
      EXPECT_EQ(static_cast<int>(l->lightType), c) << "lightType holds the colour shown";
      // A change of colour opens a run at zero and the line below charges the current frame to it,
      // so the frame that shows the change belongs to the new run.
      if (out.empty() || out.back().colour != c) out.push_back({c, 0});
      out.back().seconds += Harness::kFrame;
    }
    return out;
  }
};

TEST_F(TrafficLightTest, CyclesRedYellowGreenFromEachStartingColour) {
  struct Case {
    LightType first;
    std::vector<int> colours;  // the runs seen over 31 s, the last one cut short
  };
  // A cycle is 5 + 2 + 8 = 15 s, so 31 s holds two whole cycles (six runs) and one second of a
  // seventh run in the starting colour.
  const Case cases[] = {
      {LightType::red, {0, 1, 2, 0, 1, 2, 0}},
      {LightType::yellow, {1, 2, 0, 1, 2, 0, 1}},
      {LightType::green, {2, 0, 1, 2, 0, 1, 2}},
  };
  const double length[] = {5, 2, 8};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.first));
    TrafficLight* light = Light("Light", c.first);
    auto runs = Record(light, 31);
    ASSERT_EQ(runs.size(), c.colours.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].colour, c.colours[i]);
      // The last run lasts only the second left over, so its length is not compared.
      if (i + 1 < runs.size()) {
        EXPECT_NEAR(runs[i].seconds, length[c.colours[i]], 1.5 / 60);
      }
    }
    // The scene is kept between cases, so the finished light is switched off before the next one
    // is made.
    light->gameObject()->SetActive(false);
  }
}

TEST_F(TrafficLightTest, TwoLightsStayOutOfPhaseByTheSameOffset) {
  TrafficLight* a = Light("A", LightType::red);
  TrafficLight* b = Light("B", LightType::green);
  // Each switch of A to red, and of B to red, over ten minutes.
  std::vector<double> aRed, bRed;
  // These match the starting colours, so A being red at the outset is not logged as a switch to
  // red.
  int lastA = 0, lastB = 2;
  for (int i = 0; i < 600 * 60; ++i) {
    h.Frame();
    if (Lit(a) == 0 && lastA != 0) aRed.push_back(Time::time());
    if (Lit(b) == 0 && lastB != 0) bRed.push_back(Time::time());
    lastA = Lit(a);
    lastB = Lit(b);
  }
  // A turns red at 15, 30 ... 600 s and B at 8, 23 ... 593 s. A's 40th switch falls on the very
  // end of the run, so only 39 are required.
  ASSERT_GE(aRed.size(), 39u);
  ASSERT_GE(bRed.size(), 39u);
  for (size_t i = 0; i < 39; ++i) {
    // B turned red 8 s in, A 15 s in: 7 s apart, every cycle.
    EXPECT_NEAR(aRed[i] - bRed[i], 7.0, 1.5 / 60) << "cycle " << i;
  }
}

TEST_F(TrafficLightTest, StopsWhileSwitchedOffAndWithGameTime) {
  TrafficLight* light = Light("Light", LightType::red);
  h.RunFor(1);
  light->gameObject()->SetActive(false);
  h.RunFor(30);
  light->gameObject()->SetActive(true);
  // Ten seconds outlasts red and yellow together (5 + 2 s), so a restarted cycle would be showing
  // green by now.
  h.RunFor(10);
  EXPECT_EQ(Lit(light), 0) << "the cycle is not started again";
  EXPECT_EQ(light->lightType, LightType::red);

  TrafficLight* paused = Light("Paused", LightType::yellow);
  h.Frame();
  Time::SetTimeScale(0);
  h.RunFor(5);
  // Yellow lasts 2 s of game time; at scale 0 it holds for the whole run, and 2.1 s at scale 1
  // then brings green.
  EXPECT_EQ(Lit(paused), 1);
  Time::SetTimeScale(1);
  h.RunFor(2.1);
  EXPECT_EQ(Lit(paused), 2);
}

TEST_F(TrafficLightTest, AnUnknownColourLeavesTheLampsAlone) {
  // The value 7 matches none of the three colours. The run of 20 s is longer than a full cycle, so
  // a light that cycled anyway would have changed its lamps.
  TrafficLight* light = Light("Light", static_cast<LightType>(7));
  h.RunFor(20);
  for (auto& lamp : light->lights) EXPECT_TRUE(lamp->activeSelf());
}

TEST_F(TrafficLightTest, SignalZoneArmsItsCheckersWhenThePlayerDrivesOut) {
  GameObject* zone = Zone("Signal", {0, 0, 0});
  auto* signal = zone->AddComponent<SignalHandler>();
  // The third checker is there to show that only the first two entries are armed.
  for (const char* n : {"CheckerA", "CheckerB", "Spare"}) {
    signal->IndicatorsCheckers.push_back(Make(n, {0, 0, 50}, nullptr, false));
  }
  // The walker starts inside the zone, so moving it away produces an exit by something other than
  // the player.
  GameObject* walker = Body("Walker", "Pedestrian", {0, 0, 0}, {0.5f, 1.8f, 0.5f});
  GameObject* car = Body("Car", "Player", {0, 0, 30});
  auto armed = [&] {
    return signal->IndicatorsCheckers[0]->activeSelf() && signal->IndicatorsCheckers[1]->activeSelf();
  };
  h.RunFor(0.1);
  walker->transform().SetPosition({0, 0, 30});
  h.RunFor(0.1);
  EXPECT_FALSE(signal->IndicatorsCheckers[0]->activeSelf()) << "only the player's car counts";

  // The second pass shows that the zone arms its checkers again after they have been switched off.
  for (int pass = 0; pass < 2; ++pass) {
    car->transform().SetPosition({0, 0, 0});
    h.RunFor(0.1);
    EXPECT_FALSE(armed()) << "entering does nothing";
    car->transform().SetPosition({0, 0, -30});
    h.RunFor(0.1);
    EXPECT_TRUE(armed());
    EXPECT_FALSE(signal->IndicatorsCheckers[2]->activeSelf());
    EXPECT_TRUE(h.Invoke("Signal", "DiableCheckers"));
    EXPECT_FALSE(signal->IndicatorsCheckers[0]->activeSelf());
    EXPECT_FALSE(signal->IndicatorsCheckers[1]->activeSelf());
  }
}

TEST_F(TrafficLightTest, StopLineTeachesTheLevelsRouteToWaitForGreen) {
  GameObject* level = Make("Level", {100, 0, 0});
  GameObject* routeObj = Make("Route", {100, 0, 0}, level);
  auto* route = routeObj->AddComponent<AutopilotRoute>();
  // Points are local to the route object at x = 100, so the first leg runs along world x = 100
  // from z = 10 to z = 40.
  route->points = {{{0, 0, 10}}, {{0, 0, 40}}, {{20, 0, 40}}};
  route->points[1].speed = 20;
  TrafficLight* light = Light("Light", LightType::red);
  light->gameObject()->SetParent(level);
  GameObject* props = Make("Props", {}, level);
  // One metre to the side of the first leg, close enough to count as crossed by it.
  auto* line = Make("Stop Line", {101, 0, 30}, props)->AddComponent<StopLine>();
  line->light = light;
  // About 14 m from the nearest part of the route, its end at (120, 0, 40).
  auto* far = Make("Other Road", {130, 0, 30}, props)->AddComponent<StopLine>();
  far->light = light;
  h.Frame();
  EXPECT_TRUE(line->added());
  EXPECT_FALSE(far->added()) << "the route does not pass that line";
  ASSERT_EQ(route->points.size(), 4u);
  // The new point goes between the leg's two ends. It is stored in the route's local space, hence
  // x = 0 here and 100 in the world points below.
  const RoutePoint& stop = route->points[1];
  EXPECT_EQ(stop.waitFor.get(), light->lights[2].get());
  EXPECT_NEAR(stop.position.x, 0.f, 1e-4f);
  EXPECT_NEAR(stop.position.z, 30.f - 2.2f, 1e-4f) << "the car's middle, short of the line";
  EXPECT_EQ(stop.speed, 20.f) << "the leg's own speed";
  EXPECT_EQ(route->WorldPoints()[1].position.x, 100.f);
}

}  // namespace
}  // namespace bl::test
