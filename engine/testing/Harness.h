#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/OpArg.h"
#include "engine/scene/SceneManager.h"

namespace bl {

// Headless test harness: an engine with an in-memory store, fixed 1/60 s frames, and
// helpers to load scenes, run time and press buttons.
class Harness {
 public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit Harness(uint64_t seed = 1);
  virtual ~Harness();

  Engine& engine() { return *engine_; }
  World& world() { return engine_->world(); }
  KeyValueStore& store() { return engine_->store(); }
  SceneManager& scenes() { return engine_->scenes(); }

  // Runs one frame of 1/60 s (or `seconds`).
  void Frame(double seconds = kFrame);
  void RunFrames(int n);
  // Runs whole frames until `seconds` of real time have passed.
  void RunFor(double seconds);
  // Runs frames until `done` holds; false if `timeout` seconds passed first.
  bool RunUntil(const std::function<bool()>& done, double timeout);

  // Loads a scene of the build list, a scene file, or scene JSON text; false on error
  // (the message is in scenes().lastError()).
  bool LoadScene(const std::string& name);
  bool LoadSceneFile(const std::string& path);
  bool LoadSceneJson(const std::string& json, const std::string& name = "Fixture");

  // Loads `json` as a scene file named "bad.json" over a running scene, as content with a
  // mistake in it would be: "" when it is refused with one line that starts with the file
  // and holds `message`, and the running scene goes on; else what went wrong.
  std::string RefusalProblem(const std::string& json, const std::string& message);

  // A table case's description as a test name ("a gate with no clip" -> "a_gate_with_no_clip").
  static std::string CaseName(std::string_view what);

  GameObject* Find(const std::string& nameOrPath) const;
  // Calls a public operation on the first component of the object that has it, as a
  // button wired to it would; false when nothing took the call.
  bool Invoke(const std::string& objectPath, const std::string& op, OpArg arg = {});

 private:
  std::unique_ptr<Engine> engine_;
};

}  // namespace bl
