#include "app/LevelCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/levels/LevelInfo.h"
#include "game/props/CarChildMaker.h"
#include "game/props/StartElevator.h"
#include "game/props/gateOpen.h"
#include "game/story/VehicleCollisionDetector.h"
#include "game/traffic/GiveWay.h"
#include "game/traffic/HaltCar.h"
#include "game/traffic/NextWaypointEnabler.h"
#include "game/traffic/SignalHandler.h"
#include "game/traffic/TarmoraWaypointsHandler.h"
#include "game/traffic/pedestrianShow.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {
namespace {

// The solid shape the chase camera's eye is in (or within its near plane of), if any.
// Meshes are left out: their boxes are no measure of the surface.
const Collider* ShapeAroundCamera(const ChaseCamera& chase) {
  const GameObject* eye = chase.cameraObject();
  const auto* cam = eye->GetComponent<Camera>();
  if (!cam || !cam->isActiveAndEnabled()) return nullptr;
  const glm::vec3 p = eye->transform().position();
  const float margin = cam->nearClipPlane * 0.5f;
  for (const Collider* col : Engine::Current().world().FindObjectsOfType<Collider>()) {
    if (col->isTrigger || !col->inWorld() || dynamic_cast<const MeshCollider*>(col)) continue;
    const Transform& t = col->transform();
    const glm::vec3 scale = glm::max(glm::abs(t.lossyScale()), glm::vec3(1e-4f));
    const glm::vec3 local = t.InverseTransformPoint(p) - col->center;
    if (glm::all(glm::lessThanEqual(glm::abs(local), col->LocalHalfExtents() + glm::vec3(margin) / scale))) return col;
  }
  return nullptr;
}

// The width of the car, and a little, kept between a shifted line and the asphalt's edge.
constexpr float kEdgeSpare = 1.2f;

glm::vec3 FlatDir(glm::vec3 d) {
  d.y = 0.f;
  float l = glm::length(d);
  return l > 1e-4f ? d / l : glm::vec3(0.f);
}

// How far `at` may move along `right` towards `offset` (its sign gives the side) and stay
// on the asphalt, short of anything solid beside it (a cone, a lift's rail, a parked car),
// with the car's width to spare; 0 where it cannot. `narrowed`: something solid decided it.
float ShiftAt(const LevelInfo& level, glm::vec3 at, glm::vec3 right, float offset, bool& narrowed) {
  narrowed = false;
  float behind = 0.f, ahead = 0.f;
  if (!level.AsphaltAlong(at, right, behind, ahead)) return 0.f;
  float s = offset > 0.f ? std::min(offset, ahead - kEdgeSpare) : std::max(offset, kEdgeSpare - behind);
  if (s * offset <= 0.f) return 0.f;
  RaycastHit hit;
  const glm::vec3 from(at.x, at.y + 0.6f, at.z);
  if (Physics::Raycast(from, right * (s > 0.f ? 1.f : -1.f), hit, std::abs(s) + kEdgeSpare)) {
    s = std::copysign(std::max(0.f, hit.distance - kEdgeSpare), s);
    narrowed = true;
  }
  return s;
}

// A player's line `offset` metres to the right of the route (the car's start, then each
// point), as far as the asphalt and what stands on it allow. The goal and the point before
// it stay, so the line comes back to the route for the parking; a place narrowed by
// something solid (a lift, a gap between cones) is lined up for from up to 6.5 m before
// it; and the line never swings across by more than half the length of a leg.
struct PlayersLine {
  glm::vec3 start{0.f};
  std::vector<RoutePoint> points;
};
PlayersLine LineOff(const LevelInfo* level, glm::vec3 start, glm::vec3 startRight, std::vector<RoutePoint> points,
                    float offset) {
  PlayersLine line{start, points};
  const int n = static_cast<int>(points.size());
  if (!level || offset == 0.f || n == 0) return line;
  // Index 0 is the start, i + 1 the route's point i.
  std::vector<glm::vec3> at{start}, right{startRight};
  for (const RoutePoint& p : points) at.push_back(p.position);
  for (int i = 0; i < n; ++i) {
    glm::vec3 in = FlatDir(at[i + 1] - at[i]);
    glm::vec3 out = i + 1 < n ? FlatDir(at[i + 2] - at[i + 1]) : in;
    // Where the car stops and backs out, the way it came in decides the side.
    glm::vec3 along = glm::length(in + out) > 0.5f ? FlatDir(in + out) : in;
    right.push_back(glm::vec3(along.z, 0.f, -along.x));
  }
  std::vector<float> shift(at.size(), 0.f);
  std::vector<bool> narrowed(at.size(), false);
  for (size_t i = 0; i + 2 < at.size(); ++i) {
    bool narrow = false;
    if (glm::length(right[i]) > 0.5f) shift[i] = ShiftAt(*level, at[i], right[i], offset, narrow);
    narrowed[i] = narrow;
  }
  for (int i = static_cast<int>(at.size()) - 2; i >= 0; --i) {
    glm::vec3 d = at[i + 1] - at[i];
    d.y = 0.f;
    const float leg = glm::length(d);
    float limit = std::abs(shift[i + 1]) + 0.5f * leg;
    if (narrowed[i + 1] && leg <= 6.5f) {
      limit = std::abs(shift[i + 1]);
      narrowed[i] = true;
    }
    if (std::abs(shift[i]) > limit) shift[i] = std::copysign(limit, shift[i]);
  }
  line.start = start + right[0] * shift[0];
  for (int i = 0; i < n; ++i) line.points[i].position = at[i + 1] + right[i + 1] * shift[i + 1];
  return line;
}

}  // namespace

bool IsLessonZone(const GameObject& go) {
  return go.GetComponent<GiveWay>() || go.GetComponent<pedestrianShow>() || go.GetComponent<HaltCar>() ||
         go.GetComponent<StartElevator>() || go.GetComponent<gateOpen>() || go.GetComponent<CarChildMaker>() ||
         go.GetComponent<SignalHandler>() || go.GetComponent<NextWaypointEnabler>() ||
         go.GetComponent<TarmoraWaypointsHandler>();
}

std::vector<std::string> LessonsOffTheLine(Harness& h, const Mode& mode, int index, int car, const LevelRun& centre) {
  std::vector<std::string> faults;
  if (centre.lessons.empty()) return faults;
  for (float side : {-kPlayersLineOffset, kPlayersLineOffset}) {
    DriveOptions line;
    line.offset = side;
    line.lessons = centre.lessons;
    line.lessonPoints = centre.lessonPoints;
    LevelRun off = DriveLevel(h, mode, index, car, line);
    const char* edge = side < 0 ? "left" : "right";
    if (!off.problem.empty()) faults.push_back(fmt::format("driving along the {} edge: {}", edge, off.problem));
    for (const std::string& zone : off.skipped) {
      faults.push_back(fmt::format("the lesson at \"{}\" can be skipped along the {} edge of the road", zone, edge));
    }
  }
  return faults;
}

LevelRun DriveLevel(Harness& h, const Mode& mode, int index, int car, const DriveOptions& options) {
  LevelRun run;
  auto fail = [&](std::string why) {
    run.problem = std::move(why);
    return run;
  };
  ResetHandOverState();
  VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
  h.engine().SetStore(std::make_unique<MemoryStore>());
  MenuManagerStatics::modeLoaded = mode.name;
  MenuManagerStatics::currentLevelNum = index;
  MenuManagerStatics::currentCarNum = car;
  const int coins = 500;
  PlayerPrefs::SetInt(mode.progressKey, index);
  PlayerPrefs::SetInt(keys::coins, coins);
  if (!h.LoadScene(mode.name)) return fail(h.scenes().lastError());
  h.Frame();
  const double start = Time::time();
  GameManager* gm = GameManager::instance.get();
  if (!gm) return fail("the scene has no GameManager");
  GameObject* level = nullptr;
  GameObject* controls = nullptr;
  if (mode.isLesson()) {
    if (index < static_cast<int>(gm->levelBehaviours.size())) {
      level = gm->levelBehaviours[static_cast<size_t>(index)].levelObj.get();
      controls = gm->levelBehaviours[static_cast<size_t>(index)].gameplay.get();
    }
  } else {
    auto& table = mode.table == Mode::Table::advancedModeBehaviours ? gm->advancedModeBehaviours : gm->otModeBehaviours;
    if (index < static_cast<int>(table.size())) {
      level = table[static_cast<size_t>(index)].level.get();
      controls = table[static_cast<size_t>(index)].gameplayControls.get();
    }
  }
  if (!level || !controls) return fail(fmt::format("the scene holds no level {}", index + 1));
  if (!level->activeInHierarchy()) return fail("the level was not switched on");
  GameObject* routeObj = level->FindChild("Route");
  auto* route = routeObj ? routeObj->GetComponent<AutopilotRoute>() : nullptr;
  if (!route) return fail("the level has no route");
  GameObject* carObj = car < static_cast<int>(gm->cars.size()) ? gm->cars[static_cast<size_t>(car)].get() : nullptr;
  auto* controller = carObj ? carObj->GetComponent<CarController>() : nullptr;
  if (!controller || !carObj->activeInHierarchy()) return fail(fmt::format("car {} is not in the level", car));
  // Every lesson zone the car drives into, heard from the physics as it happens (a
  // checkpoint switches itself off as the car enters it).
  Autopilot* pilot = nullptr;
  PhysicsWorld& physics = PhysicsWorld::Get();
  const std::string levelPath = level->path() + "/";
  const GameObject* carRoot = carObj;
  int watch = physics.WatchTriggers([&](const Collider& zone, const Collider& other) {
    const GameObject* go = other.gameObject();
    while (go && go != carRoot) go = go->parent();
    if (!go) return;
    if (!IsLessonZone(*zone.gameObject())) return;
    std::string path = zone.gameObject()->path();
    if (path.starts_with(levelPath)) path = path.substr(levelPath.size());
    if (std::find(run.lessons.begin(), run.lessons.end(), path) != run.lessons.end()) return;
    run.lessons.push_back(path);
    run.lessonPoints.push_back(pilot ? pilot->currentPoint() : 0);
  });
  struct Unwatch {
    PhysicsWorld& physics;
    int token;
    ~Unwatch() { physics.StopWatching(token); }
  } unwatch{physics, watch};
  auto frame = [&] {
    if (options.eachFrame) options.eachFrame();
  };
  // Drive once the controls are on screen, as a player would.
  if (!h.RunUntil([&] { return frame(), controls->activeInHierarchy(); }, 30.0)) {
    return fail("the controls never came up");
  }
  // Nothing has moved yet: a prop that answers a knock now took where it stands for one.
  for (auto* prop : h.world().FindObjectsOfType<VehicleCollisionDetector>()) {
    if (prop->knocks() > 0) return fail(fmt::format("'{}' answered a knock before the car moved", prop->gameObject()->path()));
  }

  // The line is taken with the points the level's own scripts add as it starts (a stop
  // line's); a line along the edge begins at the edge.
  Transform& carPlace = controller->transform();
  const PlayersLine line = LineOff(level->GetComponent<LevelInfo>(), carPlace.position(), FlatDir(carPlace.right()),
                                   route->WorldPoints(), options.offset);
  if (line.start != carPlace.position()) carPlace.SetPosition(line.start);
  pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = controller;
  pilot->route = line.points;
  pilot->timeout = 150.f;
  pilot->maxHeldSeconds = options.lessons.empty() ? 60.f : 30.f;
  GuiManager* gui = GuiManager::instance.get();
  if (!gui) return fail("the scene has no GuiManager");
  // Along the whole drive the camera stays out of every body and roof.
  std::string cameraProblem;
  auto chases = h.world().FindObjectsOfType<ChaseCamera>();
  ChaseCamera* chase = chases.empty() ? nullptr : chases.front();
  auto watchCamera = [&] {
    if (!chase || !cameraProblem.empty()) return;
    if (const Collider* in = ShapeAroundCamera(*chase)) {
      glm::vec3 p = chase->cameraObject()->transform().position();
      cameraProblem = fmt::format("the camera was inside '{}' at {:.1f} s (camera at {:.1f}, {:.1f}, {:.1f})",
                                  in->gameObject()->path(), Time::time() - start, p.x, p.y, p.z);
    }
  };

  // A line checked for its lessons is over once it has met them all or gone on past them.
  const bool lessonDrive = !options.lessons.empty();
  int lastLessonPoint = 0;
  for (int p : options.lessonPoints) lastLessonPoint = std::max(lastLessonPoint, p);
  auto missing = [&] {
    std::vector<std::string> out;
    for (const std::string& l : options.lessons) {
      if (std::find(run.lessons.begin(), run.lessons.end(), l) == run.lessons.end()) out.push_back(l);
    }
    return out;
  };
  bool beyond = false;
  auto over = [&] {
    frame();
    watchCamera();
    if (pilot->finished()) return true;
    if (!lessonDrive) return false;
    beyond = pilot->currentPoint() > lastLessonPoint + 1;
    return beyond || missing().empty();
  };
  if (!h.RunUntil(over, 300.0)) {
    return fail(fmt::format("still driving at route point {} after 300 s", pilot->currentPoint() + 1));
  }
  if (lessonDrive) {
    // Stuck short of a zone it has not met, with no panel to blame: the line is blocked
    // (a wall, a post), which says nothing of the zones beyond.
    const bool noPanel = pilot->status() == Autopilot::Status::Stuck && pilot->reason().starts_with("no button");
    if (pilot->status() == Autopilot::Status::Stuck && !noPanel && !missing().empty() && !beyond) {
      glm::vec3 p = controller->transform().position();
      return fail(fmt::format("{} at route point {} (car at {:.1f}, {:.1f})", pilot->reason(), pilot->currentPoint() + 1,
                              p.x, p.z));
    }
    run.skipped = missing();
    pilot->Stop();
    return run;
  }
  if (pilot->status() != Autopilot::Status::Arrived) {
    glm::vec3 p = controller->transform().position();
    return fail(fmt::format("{} at route point {} (car at {:.1f}, {:.1f})", pilot->reason(), pilot->currentPoint() + 1,
                            p.x, p.z));
  }
  if (!h.RunUntil([&] { return frame(), gui->levelCleared(); }, 30.0)) {
    return fail("the car arrived but the level was not cleared");
  }
  if (!cameraProblem.empty()) return fail(cameraProblem);
  run.seconds = Time::time() - start;
  if (PlayerPrefs::GetInt(mode.progressKey) != mode.UnlockedAfter(index, index)) {
    return fail(fmt::format("{} is {} after clearing, not {}", mode.progressKey, PlayerPrefs::GetInt(mode.progressKey),
                            mode.UnlockedAfter(index, index)));
  }
  if (PlayerPrefs::GetInt(keys::coins) != coins + mode.LevelCoins(index)) {
    return fail(fmt::format("coins are {} after clearing, not {}", PlayerPrefs::GetInt(keys::coins),
                            coins + mode.LevelCoins(index)));
  }
  run.cleared = true;
  return run;
}

}  // namespace bl
