/*
 * Drives an engine from test code: it loads scenes, steps time frame by frame and calls operations
 * on objects. Tests normally call it between ticks, when a blocking load is decided at once, so
 * the returned bool is the final result.
 */
#include "engine/testing/Harness.h"

#include <cctype>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationCall.h"
#include "engine/core/Reflector.h"

namespace bl {

Harness::Harness(uint64_t seed) {
  RegisterCoreComponents();
  engine_ = std::make_unique<Engine>(EngineConfig{seed});
}

Harness::~Harness() = default;

void Harness::Frame(double seconds) { engine_->Tick(seconds); }

void Harness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void Harness::RunFor(double seconds) {
  // Rounds to the nearest whole frame: 0.03 s is 1.8 frames and runs 2, while 0.02 s is 1.2 frames
  // and runs 1.
  int frames = static_cast<int>(seconds / kFrame + 0.5);
  RunFrames(frames);
}

bool Harness::RunUntil(const std::function<bool()>& done, double timeout) {
  double t = 0;
  // The condition is tested before the first frame and again after the last, so a zero timeout
  // still succeeds if it already holds.
  while (!done()) {
    if (t >= timeout) return false;
    Frame();
    t += kFrame;
  }
  return true;
}

bool Harness::LoadScene(const std::string& name) { return scenes().LoadScene(name); }

bool Harness::LoadSceneFile(const std::string& path) { return scenes().LoadSceneFile(path); }

bool Harness::LoadSceneJson(const std::string& json, const std::string& name) {
  return scenes().LoadSceneText(json, name + ".json", name);
}

GameObject* Harness::Find(const std::string& nameOrPath) const {
  return engine_->world().Find(nameOrPath);
}

bool Harness::Invoke(const std::string& objectPath, const std::string& op, OpArg arg) {
  OperationCall call;
  call.target = Find(objectPath);
  call.op = op;
  call.arg = std::move(arg);
  return call.Invoke();
}

// Loads a known good scene first, so the checks after the refusal can tell that it survived. The
// last two frames run the engine on after the refused load.
std::string Harness::RefusalProblem(const std::string& json, const std::string& message) {
  if (!LoadSceneJson(R"({"objects": [{"name": "Running"}]})", "Good")) return "the running scene did not load";
  if (LoadSceneJson(json, "bad")) return "loaded";
  const std::string& error = scenes().lastError();
  if (error.find(message) == std::string::npos) return "the message lacks \"" + message + "\": " + error;
  if (error.find('\n') != std::string::npos) return "more than one line: " + error;
  // rfind with position 0 matches only at the start, making this a prefix test.
  if (error.rfind("bad.json", 0) != 0) return "does not name the file first: " + error;
  if (scenes().GetActiveScene().name != "Good" || !Find("Running")) return "the running scene did not go on";
  RunFrames(2);
  return "";
}

std::string Harness::CaseName(std::string_view what) {
  std::string name;
  // The cast matters because isalnum is undefined for negative char values. Descriptions differing
  // only in punctuation collide: "a-b" and "a b" both give "a_b".
  for (char ch : what) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

}  // namespace bl
