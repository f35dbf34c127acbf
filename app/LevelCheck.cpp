#include "app/LevelCheck.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/story/VehicleCollisionDetector.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {

LevelRun DriveLevel(Harness& h, const Mode& mode, int index, int car) {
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
  // Drive once the controls are on screen, as a player would.
  if (!h.RunUntil([&] { return controls->activeInHierarchy(); }, 30.0)) return fail("the controls never came up");
  // Nothing has moved yet: a prop that answers a knock now took where it stands for one.
  for (auto* prop : h.world().FindObjectsOfType<VehicleCollisionDetector>()) {
    if (prop->knocks() > 0) return fail(fmt::format("'{}' answered a knock before the car moved", prop->gameObject()->path()));
  }

  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = controller;
  pilot->routeFrom = route;
  pilot->timeout = 150.f;
  pilot->maxHeldSeconds = 60.f;
  GuiManager* gui = GuiManager::instance.get();
  if (!gui) return fail("the scene has no GuiManager");
  if (!h.RunUntil([&] { return pilot->finished(); }, 300.0)) {
    return fail(fmt::format("still driving at route point {} after 300 s", pilot->currentPoint() + 1));
  }
  if (pilot->status() != Autopilot::Status::Arrived) {
    glm::vec3 p = controller->transform().position();
    return fail(fmt::format("{} at route point {} (car at {:.1f}, {:.1f})", pilot->reason(), pilot->currentPoint() + 1,
                            p.x, p.z));
  }
  if (!h.RunUntil([&] { return gui->levelCleared(); }, 30.0)) return fail("the car arrived but the level was not cleared");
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
