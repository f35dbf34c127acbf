#pragma once
#include <string>

#include "engine/core/DataValue.h"

namespace bl {

// A scene load in progress. Progress climbs to 0.9 while the scene is read and stays
// there until allowSceneActivation is set; the swap then happens in the scene step of the
// frame, progress becomes 1 and isDone true. A load that fails is done as well, with its
// error set and progress where it stopped, so that nothing waits on it for ever.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }
  // Set when the scene could not be loaded; the operation is then done.
  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }

 private:
  friend class SceneManager;
  std::string scene_;
  int buildIndex_ = -1;
  std::string file_;
  float progress_ = 0;
  bool done_ = false;
  int stage_ = 0;
  uint64_t requestedFrame_ = 0;
  DataValue data_;
  std::string error_;
};

}  // namespace bl
