#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneStep.h"
#include "engine/scene/AsyncOperation.h"

namespace bl {

class Engine;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  int handle = 0;
};

// The build list and scene loading. A load replaces every object of the active scene;
// the persistent set (DontDestroyOnLoad) stays. Loads asked for during a frame happen in
// the scene step of that frame; outside a frame (start-up, tests) they happen at once.
class SceneManager : public SceneStep {
 public:
  struct LoadFailure {
    std::string scene;
    std::string error;  // one line, naming the file
  };
  // Told of every load that fails where no caller sees the result: one asked for during a
  // frame (the game's own loads), blocking or not. The scene that was running stays.
  using FailureListener = std::function<void(const LoadFailure&)>;

  explicit SceneManager(Engine& engine);

  static SceneManager& Get();

  // Names in build order; each is read from content/scenes/<name>.json. Read from
  // content/build.json when not set.
  void SetBuildList(std::vector<std::string> names);
  const std::vector<std::string>& buildList();
  int sceneCountInBuildSettings() { return static_cast<int>(buildList().size()); }
  int BuildIndexOf(std::string_view name);

  // Who hears of a load that fails: the failure listener, or only the caller, which reads
  // lastError() once the load is decided (at once, or in the loading step of the frame).
  enum class FailureTo { Listener, Caller };
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name, FailureTo report = FailureTo::Listener);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // A scene file outside the build list (fixtures, tools). At once; false on error.
  bool LoadSceneFile(const std::string& path, std::string name = {});
  bool LoadSceneData(const DataValue& data, const std::string& file, std::string name);
  // Scene JSON given as text (tests, tools); `file` names it in messages.
  bool LoadSceneText(std::string_view text, const std::string& file, std::string name);

  const SceneInfo& GetActiveScene() const { return active_; }
  // The last load error ("" when the last load worked).
  const std::string& lastError() const { return lastError_; }

  void SetFailureListener(FailureListener listener) { onFailure_ = std::move(listener); }
  // Told of every scene about to wake, once the scene before it is gone and before any of
  // its objects' Awake: the last moment to set up what the new scene will see.
  using ActivationListener = std::function<void(const std::string& scene)>;
  void SetActivationListener(ActivationListener listener) { onActivation_ = std::move(listener); }

  // Frame step 8.
  void Advance() override;

 private:
  std::string PathOf(std::string_view name) const;
  bool Swap(const DataValue& data, const std::string& file, std::string name, int buildIndex);
  bool LoadNow(std::string_view name, int buildIndex);
  // Records a failed load: the error, its log line and, in a frame, the listener.
  void Failed(std::string_view scene, std::string error);
  void FailAsync(AsyncOperation& op, std::string error);

  Engine& engine_;
  std::vector<std::string> build_;
  bool buildRead_ = false;
  SceneInfo active_;
  struct PendingLoad {
    std::string name;
    int buildIndex;
    FailureTo report;
  };
  std::optional<PendingLoad> pendingSync_;
  FailureTo report_ = FailureTo::Listener;  // of the blocking load being made
  std::deque<std::shared_ptr<AsyncOperation>> async_;
  std::string lastError_;
  FailureListener onFailure_;
  ActivationListener onActivation_;
};

}  // namespace bl
