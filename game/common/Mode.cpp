#include "game/common/Mode.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/DataValue.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"

namespace bl {
namespace {

constexpr size_t kMaxLevels = Mode::kMaxLevels;

std::unique_ptr<ModeCatalogue>& Current() {
  static std::unique_ptr<ModeCatalogue> c;
  return c;
}

std::string CataloguePath() { return Engine::Current().contentDir() + "/modes.json"; }

struct Reader {
  const std::string& file;
  std::string where;
  std::string error;

  bool Fail(const std::string& field, const std::string& what) {
    error = file + ": " + where + ": " + field + ": " + what;
    return false;
  }
  bool String(const DataValue& obj, const char* key, std::string& out, bool required = true) {
    const DataValue* v = obj.find(key);
    if (!v) return !required || Fail(key, "missing");
    if (v->kind != DataValue::Kind::String) return Fail(key, "expected a string");
    out = v->s;
    return true;
  }
  bool Bool(const DataValue& obj, const char* key, bool& out) {
    const DataValue* v = obj.find(key);
    if (!v) return true;
    if (v->kind != DataValue::Kind::Bool) return Fail(key, "expected true or false");
    out = v->b;
    return true;
  }
  template <class E, size_t N>
  bool Choice(const DataValue& obj, const char* key, E& out, const std::pair<const char*, E> (&names)[N]) {
    std::string s;
    if (!String(obj, key, s)) return false;
    std::string list;
    for (auto& [n, e] : names) {
      if (s == n) {
        out = e;
        return true;
      }
      list += std::string(list.empty() ? "" : ", ") + "\"" + n + "\"";
    }
    return Fail(key, "\"" + s + "\" is not one of " + list);
  }
};

}  // namespace

int Mode::StoredProgress() const { return std::max(0, PlayerPrefs::GetInt(progressKey)); }

int Mode::UnlockedAfter(int levelIndex, int stored) const {
  stored = std::max(stored, 0);  // below 0 means nothing cleared yet: the first clear makes it 1
  if (levelIndex < stored) return stored;
  // A value set by hand to the largest integer stays there rather than wrapping.
  const int from = unlock == Unlock::StoredPlusOne ? stored : levelIndex;
  return from == std::numeric_limits<int>::max() ? from : from + 1;
}

int Mode::NextLevel(int levelIndex) const {
  const int next = levelIndex + 1;
  return next >= levelCount() ? 0 : next;
}

std::string Mode::LevelPath(const std::string& contentDir, int levelIndex) const {
  // A puzzle counts its levels but has no files.
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return {};
  return contentDir + "/levels/" + levels[static_cast<size_t>(levelIndex)];
}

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

namespace {

// One entry of "modes" or, with `puzzle`, of "puzzles"; `taken` holds the names read so far.
bool ParseMode(const DataValue& m, size_t i, bool puzzle, const std::string& file,
               const std::vector<Mode>& taken, Mode& mode, std::string& error) {
  Reader r{file, std::string(puzzle ? "puzzle " : "mode ") + std::to_string(i + 1), {}};
  if (m.kind != DataValue::Kind::Object) {
    error = file + ": " + r.where + ": expected an object";
    return false;
  }
  static const std::pair<const char*, Mode::Unlock> kUnlock[] = {
      {"stored+1", Mode::Unlock::StoredPlusOne}, {"index+1", Mode::Unlock::IndexPlusOne}};
  static const std::pair<const char*, Mode::Table> kTable[] = {
      {"levelBehaviours", Mode::Table::levelBehaviours},
      {"advancedModeBehaviours", Mode::Table::advancedModeBehaviours},
      {"otModeBehaviours", Mode::Table::otModeBehaviours}};
  static const std::pair<const char*, Mode::Goal> kGoal[] = {{"bay", Mode::Goal::Bay},
                                                             {"destination", Mode::Goal::Destination}};
  static const std::vector<std::string_view> kKnown = {"name", "progressKey", "unlock", "coinsPerLevel", "goal",
                                                       "table", "hintPicture", "steerWithWheel", "goalTurnsGreen",
                                                       "fallback", "events", "levels"};
  static const std::vector<std::string_view> kKnownPuzzle = {"name", "progressKey", "unlock", "coinsPerLevel",
                                                             "events", "levelsInScene"};
  if (!r.String(m, "name", mode.name)) return error = r.error, false;
  r.where = std::string(puzzle ? "puzzle" : "mode") + " \"" + mode.name + "\"";
  for (auto& [k, v] : m.fields) {
    const auto& known = puzzle ? kKnownPuzzle : kKnown;
    if (std::find(known.begin(), known.end(), k) == known.end()) {
      return error = file + ": " + r.where + ": " + k + ": unknown field", false;
    }
  }
  for (auto& other : taken) {
    if (other.name == mode.name) return error = file + ": " + r.where + ": name: used twice", false;
  }
  if (mode.name.empty()) return error = file + ": " + r.where + ": name: empty", false;
  const DataValue* coins = m.find("coinsPerLevel");
  if (coins) {
    if (coins->kind != DataValue::Kind::Int || coins->i < 0 || coins->i > 100000) {
      return error = file + ": " + r.where + ": coinsPerLevel: expected a whole number from 0 to 100000", false;
    }
    mode.coinsPerLevel = static_cast<int>(coins->i);
  }
  if (!r.String(m, "progressKey", mode.progressKey) || !r.Choice(m, "unlock", mode.unlock, kUnlock)) {
    error = r.error;
    return false;
  }
  if (!puzzle && (!r.Choice(m, "table", mode.table, kTable) || !r.Choice(m, "goal", mode.goal, kGoal) ||
                  !r.Bool(m, "hintPicture", mode.hintPicture) || !r.Bool(m, "steerWithWheel", mode.steerWithWheel) ||
                  !r.Bool(m, "goalTurnsGreen", mode.goalTurnsGreen) || !r.Bool(m, "fallback", mode.fallback))) {
    error = r.error;
    return false;
  }
  if (mode.progressKey.empty()) return error = file + ": " + r.where + ": progressKey: empty", false;
  const DataValue* events = m.find("events");
  if (!events || events->kind != DataValue::Kind::Object) {
    return error = file + ": " + r.where + ": events: expected an object", false;
  }
  if (!r.String(*events, "launched", mode.launchedEvent) ||
      !r.String(*events, "completed", mode.completedEvent) ||
      !r.String(*events, "restartedAfterCompleted", mode.restartedAfterCompleted) ||
      !r.String(*events, "restartedFromPause", mode.restartedFromPause)) {
    error = r.error;
    return false;
  }
  if (puzzle) {
    const DataValue* n = m.find("levelsInScene");
    if (!n || n->kind != DataValue::Kind::Int || n->i < 1 || n->i > static_cast<int64_t>(kMaxLevels)) {
      return error = file + ": " + r.where + ": levelsInScene: expected a whole number from 1 to " +
                     std::to_string(kMaxLevels), false;
    }
    mode.levelsInScene = static_cast<int>(n->i);
    return true;
  }
  const DataValue* levels = m.find("levels");
  if (!levels || levels->kind != DataValue::Kind::Array || levels->items.empty()) {
    return error = file + ": " + r.where + ": levels: expected a list of level files", false;
  }
  if (levels->items.size() > kMaxLevels) {
    return error = file + ": " + r.where + ": levels: " + std::to_string(levels->items.size()) +
                   " levels is too many (limit " + std::to_string(kMaxLevels) + ")", false;
  }
  for (size_t k = 0; k < levels->items.size(); ++k) {
    const DataValue& l = levels->items[k];
    const std::string field = "levels[" + std::to_string(k) + "]";
    if (l.kind != DataValue::Kind::String || l.s.empty()) {
      return error = file + ": " + r.where + ": " + field + ": expected a file name", false;
    }
    // Level files live under content/levels: no way out of it.
    if (std::string bad = CheckContentName(l.s); !bad.empty()) {
      return error = file + ": " + r.where + ": " + field + ": \"" + l.s +
                     "\" must be a path inside content/levels (" + bad + ")", false;
    }
    mode.levels.push_back(l.s);
  }
  return true;
}

}  // namespace

bool ModeCatalogue::Parse(const DataValue& root, const std::string& file, ModeCatalogue& out, std::string& error) {
  const DataValue* list = root.find("modes");
  if (root.kind != DataValue::Kind::Object || !list || list->kind != DataValue::Kind::Array || list->items.empty()) {
    error = file + ": needs a \"modes\" array with at least one mode";
    return false;
  }
  std::vector<Mode> modes, puzzles;
  int fallbacks = 0;
  for (size_t i = 0; i < list->items.size(); ++i) {
    Mode mode;
    if (!ParseMode(list->items[i], i, false, file, modes, mode, error)) return false;
    if (mode.fallback) ++fallbacks;
    modes.push_back(std::move(mode));
  }
  if (fallbacks != 1) {
    error = file + ": exactly one mode must be the \"fallback\" (found " + std::to_string(fallbacks) + ")";
    return false;
  }
  if (const DataValue* more = root.find("puzzles")) {
    if (more->kind != DataValue::Kind::Array) {
      error = file + ": \"puzzles\" must be an array";
      return false;
    }
    for (size_t i = 0; i < more->items.size(); ++i) {
      // A puzzle's name is also a scene's: it may not be a mode's.
      std::vector<Mode> taken = modes;
      taken.insert(taken.end(), puzzles.begin(), puzzles.end());
      Mode puzzle;
      if (!ParseMode(more->items[i], i, true, file, taken, puzzle, error)) return false;
      puzzles.push_back(std::move(puzzle));
    }
  }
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
  fresh->fromText_ = true;
  Current() = std::move(fresh);
  return true;
}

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

const Mode* ModeCatalogue::Resolve(const std::optional<std::string>& chosen, std::string_view testing) const {
  const Mode* fallback = nullptr;
  for (auto& m : modes_) {
    if (chosen == m.name || (!testing.empty() && testing == m.name)) return &m;
    if (m.fallback) fallback = &m;
  }
  return fallback;
}

const Mode* ModeCatalogue::LessonMode() const {
  for (auto& m : modes_) {
    if (m.isLesson()) return &m;
  }
  return nullptr;
}

const Mode* CurrentMode() {
  const ModeCatalogue& c = ModeCatalogue::Get();
  if (const Mode* puzzle = c.FindPuzzle(MenuManagerStatics::modeLoaded.value_or(""))) return puzzle;
  return c.Resolve(MenuManagerStatics::modeLoaded);
}

}  // namespace bl
