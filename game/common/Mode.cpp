/*
 * Reads the mode catalogue from JSON, checks it and answers which mode is being played and how its
 * progress moves on. A single catalogue is shared by the whole game: Get loads it on demand, while
 * Reload and LoadText build a fresh one and swap it in only after it parses. Parsing fills local
 * lists through the Reflect methods, and a failed check ends it by exception before the output is
 * touched. Swapping destroys the old catalogue, so Mode pointers and references taken from it must
 * not be kept across a swap.
 */
#include "game/common/Mode.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>
#include <limits>
#include <memory>

#include "engine/core/DataValue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"
#include "game/common/ProgressKeys.h"

namespace bl {

// The quoted names are the spellings modes.json uses for these values, so changing one breaks
// existing catalogues.
BL_ENUM_NAMES(Mode::Unlock, {"stored+1", Mode::Unlock::StoredPlusOne}, {"index+1", Mode::Unlock::IndexPlusOne});
BL_ENUM_NAMES(Mode::Table, {"levelBehaviours", Mode::Table::levelBehaviours},
              {"advancedModeBehaviours", Mode::Table::advancedModeBehaviours},
              {"otModeBehaviours", Mode::Table::otModeBehaviours});
BL_ENUM_NAMES(Mode::Goal, {"bay", Mode::Goal::Bay}, {"destination", Mode::Goal::Destination});

namespace {

constexpr size_t kMaxLevels = Mode::kMaxLevels;

// Owns the catalogue in use; null until the first load.
std::unique_ptr<ModeCatalogue>& Current() {
  static std::unique_ptr<ModeCatalogue> c;
  return c;
}

// Built anew on each call, which is how Get notices that the content folder has changed.
std::string CataloguePath() { return Engine::Current().contentDir() + "/modes.json"; }

// Keys the game keeps for itself: a mode counting its levels in one would overwrite them.
bool IsGameKey(std::string_view key) {
  using namespace keys;
  // These are compared whole, not as prefixes: "CarEscapeLevel" is refused while
  // "CarEscapeLevelsUnlocked" stays free for the puzzle's own progress.
  for (std::string_view k : {coins, Music, Controls, ShownTut, Tut, TutorialEP, PauseAdCallDB, Level,
                             Chapter, LevelCompleted, LicenseScore, dockyardUnlocked, constructionUnlocked,
                             CarEscapeLevel}) {
    if (key == k) return true;
  }
  // A prefix match covers both the bare key, which holds the last level chosen, and the star keys
  // built on it.
  for (std::string_view k : kLevelSetPrefixes) {
    if (key.starts_with(k)) return true;
  }
  for (std::string_view k : kLevelSetCompletedKeys) {
    if (key == k) return true;
  }
  // Per-car and per-level keys: a prefix and a number.
  for (std::string_view prefix : {"UnlockedCar", "CarSpoiler", "CarSign", "CarColor", "CarRim", "Level"}) {
    // The digit is what marks a numbered key: "Level3" is refused, "Levels" is not. The cast is
    // needed because isdigit is undefined for negative char values.
    if (key.size() > prefix.size() && key.starts_with(prefix) &&
        std::isdigit(static_cast<unsigned char>(key[prefix.size()]))) {
      return true;
    }
  }
  return false;
}

// The scenes of the game that play no mode: a mode's name is its scene's.
constexpr std::string_view kGameScenes[] = {"Start", "Menu"};

// The fields both a mode and a puzzle have.
void ReflectCommon(Reflector& r, Mode& m) {
  // Each field is read before its rule, since the rule tests the value just stored in `m`.
  r.required("name").field("name", m.name).rule("name", !m.name.empty(), m.name, "a name the player sees");
  r.rule("name", std::find(std::begin(kGameScenes), std::end(kGameScenes), m.name) == std::end(kGameScenes), m.name,
         "the name of a mode's own scene, not \"Start\" or \"Menu\"");
  r.required("progressKey").field("progressKey", m.progressKey);
  r.rule("progressKey", !m.progressKey.empty() && !IsGameKey(m.progressKey), m.progressKey,
         "a key of the saved progress that is not the game's own (\"coins\", \"Music\", \"UnlockedCar1\"...)");
  r.required("unlock").field("unlock", m.unlock);
  r.field("coinsPerLevel", m.coinsPerLevel, Range::Between(0, 100000));
  // Analytics design events, written as an object of their own.
  struct Events {
    // Refers to the mode itself, so the nested JSON object fills the mode's flat event fields
    // directly.
    Mode& m;
    void Reflect(Reflector& r) {
      r.required("launched").field("launched", m.launchedEvent);
      r.required("completed").field("completed", m.completedEvent);
      r.required("restartedAfterCompleted").field("restartedAfterCompleted", m.restartedAfterCompleted);
      r.required("restartedFromPause").field("restartedFromPause", m.restartedFromPause);
    }
  } events{m};
  r.required("events").field("events", events);
}

// A puzzle: its levels are level groups of its own scene.
struct Puzzle {
  // The wrapper only selects a different set of fields for the same Mode. `levels` stays empty,
  // which makes levelCount() fall back to levelsInScene.
  Mode& m;
  void Reflect(Reflector& r) {
    ReflectCommon(r, m);
    r.required("levelsInScene").field("levelsInScene", m.levelsInScene, Range::Between(1, kMaxLevels));
  }
};

}  // namespace

int Mode::StoredProgress() const { return std::max(0, PlayerPrefs::GetInt(progressKey)); }

// With 3 stored, completing index 5 gives 4 under StoredPlusOne and 6 under IndexPlusOne;
// completing index 3 gives 4 under both.
int Mode::UnlockedAfter(int levelIndex, int stored) const {
  stored = std::max(stored, 0);  // below 0 means nothing cleared yet: the first clear makes it 1
  // Replaying a level already completed must not move progress, forward or back.
  if (levelIndex < stored) return stored;
  // A value set by hand to the largest integer stays there rather than wrapping.
  const int from = unlock == Unlock::StoredPlusOne ? stored : levelIndex;
  return from == std::numeric_limits<int>::max() ? from : from + 1;
}

int Mode::NextLevel(int levelIndex) const {
  // With ten levels, index 9 gives next = 10, which is past the end and becomes 0.
  const int next = levelIndex + 1;
  return next >= levelCount() ? 0 : next;
}

std::string Mode::LevelPath(const std::string& contentDir, int levelIndex) const {
  // A puzzle counts its levels but has no files.
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return {};
  return contentDir + "/levels/" + levels[static_cast<size_t>(levelIndex)];
}

// Only turns text into a data tree; the checks on its content are in the overload below, and
// malformed text leaves `out` unchanged.
bool ModeCatalogue::Parse(std::string_view text, const std::string& file, ModeCatalogue& out,
                          std::string& error) {
  DataValue root;
  std::string err;
  if (!ParseData(text, root, err)) {
    error = file + ": malformed JSON: " + err;
    return false;
  }
  return Parse(root, file, out, error);
}

void Mode::Reflect(Reflector& r) {
  ReflectCommon(r, *this);
  r.required("table").field("table", table).required("goal").field("goal", goal);
  r.field("hintPicture", hintPicture).field("steerWithWheel", steerWithWheel);
  r.field("goalTurnsGreen", goalTurnsGreen).field("fallback", fallback);
  // At least one level is required here, so a parsed driving mode never has a level count of 0.
  r.required("levels").field("levels", levels).count("levels", levels.size(), Range::Between(1, kMaxLevels));
  for (const std::string& l : levels) {
    // Level files live under content/levels: no way out of it.
    const std::string bad = l.empty() ? "empty" : CheckContentName(l);
    r.known("levels", bad.empty(), l, "a path inside content/levels (" + bad + ")");
  }
}

// Modes are read before puzzles, so a puzzle is compared with all the modes and with the puzzles
// ahead of it. `ctx` carries the object and field being read, so that a failure can name them.
bool ModeCatalogue::Parse(const DataValue& root, const std::string& file, ModeCatalogue& out, std::string& error) {
  ReadContext ctx;
  ctx.file = file;
  ctx.objectPath = "(top)";
  std::vector<Mode> modes, puzzles;
  try {
    if (root.kind != DataValue::Kind::Object) ctx.Fail("expected an object");
    Reflector top = Reflector::Reader(root, ctx);
    DataList modeList, puzzleList;
    top.required("modes").field("modes", modeList).count("modes", modeList.size(), Range::Between(1, kMaxLevels));
    top.field("puzzles", puzzleList).count("puzzles", puzzleList.size(), Range::Between(0, kMaxLevels));
    top.CheckUnknown();
    // A name is also a scene's, and a progress key a saved value's: each belongs to one.
    auto taken = [&](const Mode& m) {
      // Looks through both lists because modes and puzzles share one space of names and one of
      // progress keys.
      for (const auto* list : {&modes, &puzzles}) {
        for (const Mode& other : *list) {
          ctx.fieldPath = {"name"};
          if (other.name == m.name) ctx.Fail("value " + ValueText(m.name) + " is used twice");
          ctx.fieldPath = {"progressKey"};
          if (other.progressKey == m.progressKey) {
            ctx.Fail("value " + ValueText(m.progressKey) + " is used twice (also by \"" + other.name + "\")");
          }
        }
      }
      // Cleared so that a later failure is not reported against "progressKey".
      ctx.fieldPath.clear();
    };
    for (size_t i = 0; i < modeList.size(); ++i) {
      ctx.objectPath = EntryName(modeList[i], "mode", i);
      Mode mode;
      ReadValue(modeList[i], mode, ctx);
      // Must come before push_back, or the mode would find itself in the list and be reported as a
      // duplicate.
      taken(mode);
      modes.push_back(std::move(mode));
    }
    ctx.objectPath = "(top)";
    // Exactly one is required because Resolve falls back on it when no name matches. Puzzles are
    // not counted, as their reader has no "fallback" field.
    const auto fallbacks = std::count_if(modes.begin(), modes.end(), [](const Mode& m) { return m.fallback; });
    if (fallbacks != 1) {
      ctx.fieldPath = {"modes"};
      ctx.Fail(fmt::format("count {} of \"fallback\" modes is out of range (limit: exactly 1)", fallbacks));
    }
    for (size_t i = 0; i < puzzleList.size(); ++i) {
      ctx.objectPath = EntryName(puzzleList[i], "puzzle", i);
      Mode mode;
      // `puzzle` refers to `mode`, so reading the wrapper fills the mode that is then checked and
      // moved into the list.
      Puzzle puzzle{mode};
      ReadValue(puzzleList[i], puzzle, ctx);
      taken(mode);
      puzzles.push_back(std::move(mode));
    }
  } catch (const SceneError& e) {
    error = e.what();
    return false;
  }
  // Reached only when everything passed, so a failed parse leaves the caller's catalogue whole.
  out.modes_ = std::move(modes);
  out.puzzles_ = std::move(puzzles);
  out.error_.clear();
  return true;
}

const ModeCatalogue& ModeCatalogue::Get() {
  auto& c = Current();
  const std::string path = CataloguePath();
  // Read again when the content folder changes (tests, the designer's other checkout).
  if (!c || (c->path_ != path && !c->fromText_)) {
    c = std::make_unique<ModeCatalogue>();
    // Set before reading, so a broken file is not read and logged again on each call; the empty
    // catalogue stands until the folder changes or Reload succeeds.
    c->path_ = path;
    DataValue root;
    std::string err;
    if (!SceneLoader::ReadFile(path, root, err) || !Parse(root, path, *c, err)) {
      c->error_ = err;
      Log::Write(err);
    }
  }
  return *c;
}

// The replacement has fromText_ false, so this also ends the use of a text set by LoadText.
bool ModeCatalogue::Reload(std::string& error) {
  DataValue root;
  const std::string path = CataloguePath();
  auto fresh = std::make_unique<ModeCatalogue>();
  if (!SceneLoader::ReadFile(path, root, error) || !Parse(root, path, *fresh, error)) return false;
  fresh->path_ = path;
  Current() = std::move(fresh);
  return true;
}

bool ModeCatalogue::LoadText(std::string_view text, const std::string& file, std::string& error) {
  auto fresh = std::make_unique<ModeCatalogue>();
  if (!Parse(text, file, *fresh, error)) return false;
  // Without this flag the next Get would see an empty path_ that differs from the folder's and
  // load the file over the text.
  fresh->fromText_ = true;
  Current() = std::move(fresh);
  return true;
}

// The pointer leads into the catalogue's own list; null when no driving mode has the name.
const Mode* ModeCatalogue::Find(std::string_view name) const {
  for (auto& m : modes_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

const Mode* ModeCatalogue::FindPuzzle(std::string_view name) const {
  for (auto& m : puzzles_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

// Catalogue order decides, not the order of the arguments: if `testing` names the first mode and
// `chosen` the third, the first is returned. An unset `chosen` equals no name.
const Mode* ModeCatalogue::Resolve(const std::optional<std::string>& chosen, std::string_view testing) const {
  const Mode* fallback = nullptr;
  for (auto& m : modes_) {
    if (chosen == m.name || (!testing.empty() && testing == m.name)) return &m;
    if (m.fallback) fallback = &m;
  }
  return fallback;
}

// The first lesson mode in catalogue order, or null if there is none.
const Mode* ModeCatalogue::LessonMode() const {
  for (auto& m : modes_) {
    if (m.isLesson()) return &m;
  }
  return nullptr;
}

const Mode* CurrentMode() {
  const ModeCatalogue& c = ModeCatalogue::Get();
  // Puzzles are tried first because Resolve searches only driving modes and would answer with the
  // fallback. An unset name becomes "", which matches no puzzle, as names may not be empty.
  if (const Mode* puzzle = c.FindPuzzle(MenuManagerStatics::modeLoaded.value_or(""))) return puzzle;
  return c.Resolve(MenuManagerStatics::modeLoaded);
}

}  // namespace bl
