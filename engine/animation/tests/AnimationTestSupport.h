/*
 * Gives animation tests a component whose values clips can drive and whose methods clip events can
 * call, and a fixture that runs an engine on a content folder of its own. SetUp builds the folder
 * under the system's temporary directory and points the engine at it. A test then writes its clips
 * with WriteClip and loads them with Clip, and TearDown empties the clip cache and deletes the
 * folder.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationComponents.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflector.h"
#include "engine/testing/Harness.h"

namespace bl::test {

// A widget-like component: an animatable "level" and "color", and operations that clip
// events call.
class Meter : public Behaviour {
 public:
  float level = 0;
  // Reached by name as "color" through GetProperty and SetProperty; Reflect does not list it.
  Color tint = Color::White();
  // One entry per call, in call order and with the argument: Mark(3) adds "Mark 3".
  std::vector<std::string> calls;

  void Ping() { calls.push_back("Ping"); }
  void Mark(int n) { calls.push_back("Mark " + std::to_string(n)); }
  void Reflect(Reflector& r) override {
    r.field("level", level);
    r.op("Ping", this, &Meter::Ping).op("Mark", this, &Meter::Mark);
  }
  bool GetProperty(std::string_view name, PropertyValue& out) const override {
    if (name == "level")
      out = PropertyValue::Float(level);
    else if (name == "color")
      out = PropertyValue::FromColor(tint);
    else
      return false;
    return true;
  }
  bool SetProperty(std::string_view name, const PropertyValue& v) override {
    if (name == "level")
      level = v.asFloat();
    else if (name == "color")
      tint = v.asColor();
    else
      return false;
    return true;
  }
};

// A harness whose content folder holds the clips a test writes.
class AnimationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAnimationComponents();
    ComponentRegistry::Get().Register<Meter>("Meter");
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("bayline-anim-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "animations");
    std::ofstream(dir_ / "build.json") << R"({"scenes": []})";
    h.engine().SetContentDir(dir_.string());
    AnimationClip::ClearCache();
  }
  void TearDown() override {
    AnimationClip::ClearCache();
    std::filesystem::remove_all(dir_);
  }
  void WriteClip(const std::string& name, const std::string& json) {
    auto path = dir_ / "animations" / (name + ".json");
    // A name may hold a subfolder: "ui/fade" needs animations/ui to exist before its file can be
    // opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << json;
  }
  AnimationClip Clip(const std::string& name) {
    std::string err;
    AnimationClip c = AnimationClip::Load(name, &err);
    // EXPECT_TRUE records a failure without ending the test, so the caller gets the clip back even
    // when loading failed.
    EXPECT_TRUE(c) << err;
    return c;
  }

  Harness h;
  std::filesystem::path dir_;
};

// A clip moving x from 0 to 10 over 1 s.
inline const char* kSlide = R"({"tracks": [{"property": "localPosition",
  "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})";

}  // namespace bl::test
