/*
 * Takes the launch options off the command line, checks them against the mode catalogue, starts
 * the chosen level and plays the game unattended when asked. Options pass through
 * TakeLaunchOptions, then CheckLaunchOptions, which may call PlaceLevelFile, and then ApplyLaunch;
 * the middle step needs a loaded catalogue. ApplyLaunch hands the level and car over in
 * MenuManagerStatics and creates the AutoplayDirector, whose Update closes ads, presses buttons
 * and sets the autopilot going. The director records a cleared level in a file-level flag, from
 * which the exit code is made.
 */
#include "app/GameLaunch.h"

#include <charconv>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/common/HandOverState.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/levels/ModeLevels.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"

namespace bl {
namespace {

constexpr int kCars = 12;
// Kept outside the director's fields, so the exit code depends on this flag alone. ApplyLaunch
// resets it; once a level is cleared it stays true for the rest of the run.
bool gCleared = false;

std::string ModeNames() {
  std::string names;
  for (const Mode& m : ModeCatalogue::Get().modes()) names += (names.empty() ? "\"" : ", \"") + m.name + "\"";
  return names;
}

// The whole text must be a number: "12x" stops at the x and is refused, as are an empty text, "+3"
// and a value too large for int. `out` may already hold the 12 when "12x" is refused, so use it
// only after true.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Every click waits for the panel it opens to settle, as a player's eye would.
constexpr double kClickGap = 1.5;
// After the cleared panel opens its buttons appear at about 4 s.
constexpr double kNextAfter = 5.0;

}  // namespace

// `args` is replaced only on success, by the arguments not recognised here, in their order. On
// failure `args` is untouched, but `out` may be partly filled. An option given twice keeps its
// last value.
bool TakeLaunchOptions(std::vector<std::string>& args, LaunchOptions& out, std::string& error) {
  std::vector<std::string> rest;
  bool haveLevel = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` on to the value, so the loop does not read it as an option of its own. Whatever
    // comes next is taken, even a text that starts with dashes.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      if (v.empty()) {
        error = a + " needs a non-empty value";
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "--mode") {
      if (!value(v)) return false;
      out.mode = v;
    } else if (a == "--level-file") {
      if (!value(v)) return false;
      out.levelFile = v;
    } else if (a == "--level") {
      if (!value(v)) return false;
      if (!ParseInt(v, out.level) || out.level < 1) {
        error = "--level takes a level number from 1, not '" + v + "'";
        return false;
      }
      haveLevel = true;
    } else if (a == "--car") {
      if (!value(v)) return false;
      if (!ParseInt(v, out.car) || out.car < 0 || out.car >= kCars) {
        error = "--car takes a car number from 0 to " + std::to_string(kCars - 1) + ", not '" + v + "'";
        return false;
      }
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--autodrive") {
      out.autodrive = true;
    } else if (a == "--exit-on-cleared") {
      out.exitOnCleared = true;
    } else {
      rest.push_back(a);
    }
  }
  if (out.autoplay && out.autodrive) {
    error = "--autoplay and --autodrive cannot be used together";
    return false;
  }
  // Tells a typed `--level 1` from the default 1; PlaceLevelFile may replace only the default.
  out.levelGiven = haveLevel;
  if (!haveLevel) out.level = 1;
  // A level file can do without --mode here, since the catalogue may tell which mode it belongs
  // to.
  if (haveLevel && out.mode.empty() && out.levelFile.empty()) {
    error = "--level needs --mode";
    return false;
  }
  args = std::move(rest);
  return true;
}

// The mode is checked first, so the lookups by name further on find one. With neither a mode nor a
// level file there is nothing to check, and the level keeps its default.
bool CheckLaunchOptions(LaunchOptions& out, std::string& error) {
  if (!out.mode.empty() && !ModeCatalogue::Get().Find(out.mode)) {
    // An error held by the catalogue is reported in place of the list of names, as it explains why
    // the mode is missing.
    const ModeCatalogue& c = ModeCatalogue::Get();
    error = c.error().empty() ? "--mode takes one of " + ModeNames() + ", not '" + out.mode + "'" : c.error();
    return false;
  }
  if (!out.levelFile.empty()) return PlaceLevelFile(out, error);
  if (!out.mode.empty()) {
    const Mode& m = *ModeCatalogue::Get().Find(out.mode);
    if (out.level > m.levelCount()) {
      error = "--level: \"" + out.mode + "\" has " + std::to_string(m.levelCount()) + " levels";
      return false;
    }
  }
  return true;
}

bool PlaceLevelFile(LaunchOptions& out, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Both this path and the catalogue's are made canonical, so a relative path or a symbolic link
  // still compares equal to the listed file.
  const fs::path file = fs::weakly_canonical(out.levelFile, ec);
  if (ec || !fs::is_regular_file(file)) {
    error = "--level-file: no level file at '" + out.levelFile + "'";
    return false;
  }
  const std::string& content = Engine::Current().contentDir();
  // A file the catalogue lists plays as that level of its mode, unless --mode says otherwise.
  for (const Mode& m : ModeCatalogue::Get().modes()) {
    if (!out.mode.empty() && out.mode != m.name) continue;
    for (int i = 0; i < m.levelCount(); ++i) {
      if (fs::weakly_canonical(m.LevelPath(content, i), ec) == file) {
        out.mode = m.name;
        // Say the file is listed as level 3. Without --level the level becomes 3 and the search
        // ends. With `--level 5` the mode is taken but the level stays 5, so the search goes on
        // and the file ends up standing in for level 5.
        if (!out.levelGiven) out.level = i + 1;
        if (out.level == i + 1) return true;
      }
    }
  }
  if (out.mode.empty()) {
    error = "--level-file: '" + out.levelFile + "' is in no mode of content/modes.json; say which mode plays it with --mode";
    return false;
  }
  // Find cannot come back empty here: the mode was either checked by CheckLaunchOptions or set
  // from the catalogue in the loop above. The override counts levels from 0, so `--level 3`
  // replaces index 2.
  const Mode& m = *ModeCatalogue::Get().Find(out.mode);
  if (out.level > m.levelCount()) {
    error = "--level: \"" + out.mode + "\" has " + std::to_string(m.levelCount()) + " levels";
    return false;
  }
  // Any other file stands in for the chosen level (the first, unless --level says).
  ModeLevels::override_ = ModeLevels::Override{out.mode, out.level - 1, file.string()};
  return true;
}

// The car range is written out by hand and has to follow kCars.
std::string LaunchOptionsHelp() {
  return "  --mode NAME             open a mode scene: a mode of content/modes.json (\"Career\", \"Advanced\", \"One Touch\")\n"
         "  --level N               the level of that mode, from 1 (default 1)\n"
         "  --level-file PATH       play one level file: as its level when content/modes.json lists it,\n"
         "                          else in place of level N (default 1) of --mode; F5 reloads it\n"
         "  --car C                 the garage car to drive, 0 to 11 (default 0)\n"
         "  --autoplay              the autopilot drives; without --mode, plays through the menu\n"
         "  --autodrive             the autopilot only drives; every button is left to you (or --input-script)\n"
         "  --exit-on-cleared       exit 0 when a level is cleared, 1 if the time limit comes first\n";
}

bool ApplyLaunch(const LaunchOptions& launch, Engine& engine, std::string& error) {
  gCleared = false;
  if (launch.autoplay || launch.autodrive || launch.exitOnCleared) {
    // Created before the mode scene loads and kept across loads, so one director lasts from the
    // menu through every level.
    GameObject* go = engine.world().Create("Autoplay");
    engine.world().DontDestroyOnLoad(go);
    auto* d = go->AddComponent<AutoplayDirector>();
    d->drive = launch.autoplay || launch.autodrive;
    // --autoplay drives and presses buttons; --autodrive drives only. --exit-on-cleared alone does
    // not drive, but still closes ads and watches for the cleared level.
    d->menus = !launch.autodrive;
    d->exitOnCleared = launch.exitOnCleared;
    AutoplayDirector::instance = d;
  }
  if (launch.mode.empty()) return true;
  // What the menu's level screen hands over when the player taps a level.
  MenuManagerStatics::modeLoaded = launch.mode;
  // The command line counts levels from 1, the game from 0: `--level 3` is stored as 2. These
  // values must be in place before LoadScene, and DriveLevel reads them too.
  MenuManagerStatics::currentLevelNum = launch.level - 1;
  MenuManagerStatics::currentCarNum = launch.car;
  if (!engine.scenes().LoadScene(launch.mode)) {
    error = engine.scenes().lastError();
    return false;
  }
  return true;
}

int AutoplayDirector::exitCode() { return gCleared ? 0 : 1; }

// A full-screen ad the player would close now: an interstitial once its close button shows,
// a rewarded video once it has paid.
bool AutoplayDirector::CloseAd() {
  for (HouseAdView* view : Engine::Current().world().FindObjectsOfType<HouseAdView>()) {
    GameObject* close = view->closeButton.get();
    if (!close || !close->activeInHierarchy() || (view->ad.rewarded && !view->rewardEarned())) continue;
    auto* b = close->GetComponent<Button>();
    // True without a click still means an ad is in the way, so Update presses nothing else while
    // the button is not ready or the last close was under 1.5 s ago. The gap is in real time
    // because this runs even while the game is paused.
    if (!b || !b->IsInteractable() || Time::realtimeSinceStartup() - lastAdClose_ < kClickGap) return true;
    lastAdClose_ = Time::realtimeSinceStartup();
    Log::Write("Autoplay: closing the ad");
    b->Click();
    return true;
  }
  return false;
}

void AutoplayDirector::Update() {
  // An ad covers everything: nothing else is pressed until it is closed.
  if (menus && CloseAd()) return;
  if (Engine::Current().gamePaused()) return;
  int scene = SceneManager::Get().GetActiveScene().handle;
  // What was learned about the last scene does not hold in the new one: the pilot is forgotten and
  // the menu steps start over.
  if (scene != scene_) {
    scene_ = scene;
    clearedSeen_ = false;
    leaving_ = false;
    pilot_.reset();
    menuStep_ = 0;
  }
  GuiManager* gui = GuiManager::instance.get();
  if (gui && gui->levelCleared()) {
    // levelCleared() can stay true for many frames; this counts and logs the level once per scene.
    if (!clearedSeen_) {
      clearedSeen_ = true;
      clearedAt_ = Time::time();
      gCleared = true;
      ++cleared_;
      Log::Format("Autoplay: level {} of \"{}\" cleared", MenuManagerStatics::currentLevelNum + 1,
                  MenuManagerStatics::modeLoaded.value_or(""));
      if (exitOnCleared) Engine::Current().Quit();
    }
    // "Next" once the panel offers it; after a mode's last level there is only "Home".
    // One press: the scene stays up through the loading wait.
    if (drive && menus && !exitOnCleared && !leaving_ && Time::time() - clearedAt_ > kNextAfter) {
      GameObject* next = gui->NextBtn.get();
      if (next && next->activeInHierarchy()) {
        // A press that finds no button leaves `leaving_` false, so it is tried again on the next
        // frame.
        leaving_ = ClickByOp("Next", "", kClickGap);
      } else {
        leaving_ = ClickByOp("Home", "", kClickGap);
      }
    }
    return;
  }
  if (!drive) return;
  if (GameManager::instance) {
    DriveLevel();
  } else if (menus) {
    PlayMenu();
  }
}

// Called each frame: returns early until the level's controls are shown, then creates one pilot.
// After that it only watches whether the car is stuck.
void AutoplayDirector::DriveLevel() {
  if (pilot_) {
    // A run that must end on a cleared level ends as soon as the drive cannot get there.
    if (exitOnCleared && pilot_->status() == Autopilot::Status::Stuck) {
      Log::Format("Autoplay: the car is stuck ({})", pilot_->reason());
      // Quitting before any level was cleared leaves the flag false, so the exit status is 1.
      Engine::Current().Quit();
    }
    return;
  }
  GameManager* gm = GameManager::instance.get();
  const int level = MenuManagerStatics::currentLevelNum;
  const Mode* mode = CurrentMode();
  if (!mode || level < 0) return;
  GameObject* root = nullptr;
  GameObject* controls = nullptr;
  // Lesson modes keep their levels in one table, the other modes in one of two more. An index past
  // the end leaves `root` null, and nothing is driven.
  if (mode->isLesson()) {
    if (level < static_cast<int>(gm->levelBehaviours.size())) {
      root = gm->levelBehaviours[level].levelObj.get();
      controls = gm->levelBehaviours[level].gameplay.get();
    }
  } else {
    auto& table = mode->table == Mode::Table::advancedModeBehaviours ? gm->advancedModeBehaviours : gm->otModeBehaviours;
    if (level < static_cast<int>(table.size())) {
      root = table[level].level.get();
      controls = table[level].gameplayControls.get();
    }
  }
  // The player starts driving when the controls come up.
  if (!root || !controls || !controls->activeInHierarchy()) return;
  int carNum = MenuManagerStatics::currentCarNum;
  if (carNum < 0 || carNum >= static_cast<int>(gm->cars.size()) || !gm->cars[carNum]) return;
  auto* car = gm->cars[carNum]->GetComponent<CarController>();
  GameObject* route = root->FindChild("Route");
  if (!car || !route || !route->GetComponent<AutopilotRoute>()) {
    Log::Format("Autoplay: level {} has no route to drive", level + 1);
    pilot_.reset();
    return;
  }
  // On a scene object, so it goes with the level.
  auto* p = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  p->car = car;
  p->routeFrom = route->GetComponent<AutopilotRoute>();
  pilot_ = p;
}

// One step per screen. `menuStep_` moves on only when a click lands, so each step is retried every
// frame until its button shows.
void AutoplayDirector::PlayMenu() {
  // Splash, main menu, garage, mode screen, the first open level of the lesson mode.
  const Mode* lessons = ModeCatalogue::Get().LessonMode();
  if (!lessons) return;
  switch (menuStep_) {
    case 0:
      if (ClickByOp("ShowCarSelection", "MainMenu", 2.0)) ++menuStep_;
      break;
    case 1:
      if (ClickByOp("ShowModeScreen", "Garage", kClickGap)) ++menuStep_;
      break;
    case 2:
      if (ClickByOp("ShowLevelScreen", lessons->name, kClickGap)) ++menuStep_;
      break;
    case 3: {
      // Progress is held to the last level: with 10 levels, a stored 3 opens "Level 4" and a
      // stored 10 opens "Level 10" again. The slash after the number keeps "Level 1" from matching
      // "Level 10".
      int open = std::min(lessons->StoredProgress(), lessons->levelCount() - 1);
      if (ClickByOp("SelectLevel", "CareerGrid/Level " + std::to_string(open + 1) + "/", kClickGap)) ++menuStep_;
      break;
    }
    // After the level is picked nothing more is pressed until a new scene sets the step back to 0.
    default:
      break;
  }
}

// Clicks the first shown, interactable button that calls `op` and whose path holds
// `pathHint`, through its onClick as a player's click does.
bool AutoplayDirector::ClickByOp(const std::string& op, const std::string& pathHint, double minGap) {
  double now = Time::time();
  // All menu and panel clicks share `lastClick_`, so the gap holds between different buttons too.
  // False means only "not yet", and callers try again.
  if (now - lastClick_ < minGap) return false;
  // Walks the tree depth first with its own stack, taking the last root and the last child first;
  // that order decides which button wins when several match.
  std::vector<GameObject*> stack(Engine::Current().world().roots().begin(),
                                 Engine::Current().world().roots().end());
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // Skipping a hidden object here skips its children as well, as they are pushed only below.
    if (!go->activeInHierarchy()) continue;
    for (GameObject* c : go->children()) stack.push_back(c);
    auto* b = go->GetComponent<Button>();
    if (!b || !b->IsInteractable()) continue;
    if (!pathHint.empty() && go->path().find(pathHint) == std::string::npos) continue;
    for (const OperationCall& call : b->onClick) {
      if (call.op != op) continue;
      lastClick_ = now;
      Log::Format("Autoplay: pressing '{}'", go->path());
      b->Click();
      // Returns right after the click, which may change the very objects the stack still points
      // to.
      return true;
    }
  }
  return false;
}

}  // namespace bl
