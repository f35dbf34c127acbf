/*
 * Keeps the list of scenes a game may load and replaces the active scene, either at once or in the
 * engine's frame step. A request from the build list resolves its index first; then the scene file
 * is read and its data handed to Swap, the one place here where the world changes. A blocking
 * request made inside a frame waits in pendingSync_, a valid asynchronous one waits in async_, and
 * Advance carries both out. Failures meet in Failed, where report_ helps decide whether anyone is
 * told beyond lastError_.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/SceneLoader.h"

namespace bl {

// Scenes a build may list: far above any plan; a list of 100000 is a mistake, not a game.
constexpr size_t kMaxScenes = 1000;

SceneManager& Engine::scenes() {
  if (!scenes_) scenes_ = std::make_unique<SceneManager>(*this);
  return static_cast<SceneManager&>(*scenes_);
}

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

SceneManager& SceneManager::Get() { return Engine::Current().scenes(); }

// Setting the flag keeps buildList from reading build.json on top of these names, even when the
// list given is empty.
void SceneManager::SetBuildList(std::vector<std::string> names) {
  build_ = std::move(names);
  buildRead_ = true;
}

const std::vector<std::string>& SceneManager::buildList() {
  if (!buildRead_) {
    // Set before the file is opened, so a missing or malformed build.json leaves the list empty
    // and is neither read nor logged again on later calls.
    buildRead_ = true;
    DataValue v;
    std::string err;
    std::string path = engine_.contentDir() + "/build.json";
    if (!SceneLoader::ReadFile(path, v, err)) {
      Log::Write(err);
    } else if (const DataValue* scenes = v.find("scenes");
               scenes && scenes->kind == DataValue::Kind::Array && scenes->items.size() > kMaxScenes) {
      Log::Format("{}: object '(top)': field 'scenes': {}; the build list is not used", path,
                  CountOutOfRange(scenes->items.size(), Range::Between(0, kMaxScenes).Describe()));
    } else if (scenes && scenes->kind == DataValue::Kind::Array) {
      for (size_t i = 0; i < scenes->items.size(); ++i) {
        const DataValue& s = scenes->items[i];
        std::string bad = s.kind == DataValue::Kind::String ? CheckContentName(s.s) : "expected a scene name";
        if (!bad.empty()) {
          // Dropping one entry would shift every build index after it: none is better.
          Log::Format("{}: scenes[{}]: {}; the build list is not used", path, i, bad);
          build_.clear();
          break;
        }
        build_.push_back(s.s);
      }
    } else {
      Log::Format("{}: needs a \"scenes\" array", path);
    }
  }
  return build_;
}

// May trigger the first read of the build list. A name listed twice yields its lower index, and -1
// means it is not listed.
int SceneManager::BuildIndexOf(std::string_view name) {
  const auto& list = buildList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string SceneManager::PathOf(std::string_view name) const {
  return engine_.contentDir() + "/scenes/" + std::string(name) + ".json";
}

void SceneManager::Failed(std::string_view scene, std::string error) {
  // Stored before the early return below, so a caller who takes the failure itself can still read
  // it through lastError.
  lastError_ = OneLine(error);
  // Said once, by whoever hears of it: a caller that asked outside a frame has it returned,
  // a caller that takes the failure shows it, the listener says it; else the log does.
  if (!engine_.inFrame() || report_ == FailureTo::Caller) return;
  if (onFailure_) {
    onFailure_({std::string(scene), lastError_});
  } else {
    Log::Format("Scene '{}' failed to load: {}", scene, lastError_);
  }
}

void SceneManager::FailAsync(AsyncOperation& op, std::string error) {
  op.error_ = OneLine(error);
  // The operation is marked finished before the failure is reported, so a listener that checks it
  // sees the final state. Its parsed data is released because the caller may hold the operation
  // long afterwards.
  op.done_ = true;
  op.data_ = DataValue{};
  Failed(op.scene_, op.error_);
}

bool SceneManager::LoadScene(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Failed(std::to_string(buildIndex), "no scene at build index " + std::to_string(buildIndex));
    return false;
  }
  return LoadScene(list[buildIndex]);
}

bool SceneManager::LoadScene(std::string_view name, FailureTo report) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    report_ = report;
    Failed(name, "scene '" + std::string(name) + "' is not in the build list");
    report_ = FailureTo::Listener;
    return false;
  }
  if (engine_.inFrame()) {
    // One blocking request is held at a time: a second in the same frame replaces the first. True
    // means queued here, not loaded; a file that cannot be read or built fails later, in Advance.
    pendingSync_ = PendingLoad{std::string(name), index, report};
    return true;
  }
  // report_ covers this one load and is put back afterwards, so that later asynchronous failures
  // go to the listener again.
  report_ = report;
  bool ok = LoadNow(name, index);
  report_ = FailureTo::Listener;
  return ok;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const auto& list = buildList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    auto op = std::make_shared<AsyncOperation>();
    op->scene_ = std::to_string(buildIndex);
    FailAsync(*op, "no scene at build index " + std::to_string(buildIndex));
    return op;
  }
  return LoadSceneAsync(list[buildIndex]);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  op->buildIndex_ = BuildIndexOf(name);
  // An unknown scene gives an operation that is already done with its error set and never enters
  // the queue, so code waiting on it still ends.
  if (op->buildIndex_ < 0) {
    FailAsync(*op, "scene '" + std::string(name) + "' is not in the build list");
    return op;
  }
  op->file_ = PathOf(name);
  op->requestedFrame_ = engine_.time().frameCount;
  async_.push_back(op);
  return op;
}

bool SceneManager::LoadNow(std::string_view name, int buildIndex) {
  DataValue data;
  std::string err;
  std::string file = PathOf(name);
  if (!SceneLoader::ReadFile(file, data, err)) {
    Failed(name, err);
    return false;
  }
  return Swap(data, file, std::string(name), buildIndex);
}

bool SceneManager::LoadSceneFile(const std::string& path, std::string name) {
  DataValue data;
  std::string err;
  if (!SceneLoader::ReadFile(path, data, err)) {
    Failed(path, err);
    return false;
  }
  // Without a name, the file's own is used: "levels/intro.json" is cut after the last slash to
  // "intro.json", then loses its five-character extension to become "intro". A file called just
  // ".json" keeps its name.
  if (name.empty()) {
    auto slash = path.find_last_of('/');
    name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
  }
  return Swap(data, path, std::move(name), BuildIndexOf(name));
}

bool SceneManager::LoadSceneText(std::string_view text, const std::string& file, std::string name) {
  DataValue data;
  std::string err;
  if (!ParseData(text, data, err)) {
    Failed(name, file + ": malformed JSON: " + err);
    return false;
  }
  return Swap(data, file, std::move(name), BuildIndexOf(name));
}

bool SceneManager::LoadSceneData(const DataValue& data, const std::string& file, std::string name) {
  return Swap(data, file, std::move(name), BuildIndexOf(name));
}

// Builds the new scene under a fresh handle while the old one is still in place, and unloads the
// old one only when the build succeeds. A refused scene therefore leaves the running scene and
// active_ as they were.
bool SceneManager::Swap(const DataValue& data, const std::string& file, std::string name,
                        int buildIndex) {
  World& world = engine_.world();
  int handle = world.NewSceneHandle();
  SceneLoader::Result res = SceneLoader::Build(data, file, handle, world);
  if (!res.ok) {
    Failed(name, res.error);
    return false;
  }
  lastError_.clear();
  // A handle of 0 means this manager has not swapped a scene in yet, so whatever scene the world
  // holds as active is unloaded instead.
  world.UnloadScene(active_.handle ? active_.handle : world.activeScene());
  world.SetActiveScene(handle);
  // Set before the listener and the activations, so code run by either already sees the new scene
  // in GetActiveScene.
  active_ = {std::move(name), buildIndex, handle};
  if (onActivation_) onActivation_(active_.name);
  for (auto* r : res.roots) world.Activate(r);
  return true;
}

void SceneManager::Advance() {
  if (pendingSync_) {
    PendingLoad load = std::move(*pendingSync_);
    // Emptied before loading, so a load requested by an object waking in the new scene is kept for
    // the next Advance rather than wiped.
    pendingSync_.reset();
    async_.clear();  // a blocking load wins over loads in flight
    report_ = load.report;
    LoadNow(load.name, load.buildIndex);
    report_ = FailureTo::Listener;
    return;
  }
  if (async_.empty()) return;
  auto op = async_.front();
  // Only the front operation advances. One requested in frame 10 is passed over in frame 10, then
  // read in frame 11, where it can also activate in the same call.
  if (op->stage_ == 0) {
    // Loading takes at least one frame: the file is read on the frame after the request.
    if (engine_.time().frameCount <= op->requestedFrame_) return;
    std::string err;
    if (!SceneLoader::ReadFile(op->file_, op->data_, err)) {
      async_.pop_front();
      FailAsync(*op, err);
      return;
    }
    op->stage_ = 1;
    op->progress_ = 0.9f;
  }
  // While allowSceneActivation is false the operation stays at the front with progress 0.9, and
  // those queued behind it wait too.
  if (op->stage_ == 1 && op->allowSceneActivation) {
    // Removed before the swap, while the local pointer keeps it alive, so requests made by waking
    // objects join a queue that no longer holds it.
    async_.pop_front();
    // Swap reports its own failure; the operation ends either way.
    if (Swap(op->data_, op->file_, op->scene_, op->buildIndex_)) {
      op->progress_ = 1.f;
    } else {
      op->error_ = lastError_;
    }
    op->done_ = true;
    op->data_ = DataValue{};
  }
}

}  // namespace bl
