#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// The level's intro flight: starts at the start point of the level chosen on the second
// level grid, waits a second, glides towards `target`, turns towards it once within 7
// units and, within 3, hands over: fade, start-engine button, gameplay camera.
// A level that opens with a scene of its own (a story's cut-scene, the lesson: they ask the
// player to wait) has no flight, however it was opened: the flight gives way at once and
// leaves the cameras and the car to that opening.
class LevelStartingCamera : public Behaviour {
 public:
  static constexpr float kTurnDistance = 7;
  static constexpr float kHandOverDistance = 3;

  // Start points per level of sets 1 to 5; entry k for level number k + 1.
  std::vector<Ref<Transform>> mode1StartingPos, mode2StartingPos, mode3StartingPos,
      oneTouchModeStartingPos, drivingModeStartingPos;
  Ref<GameObject> startEngineBtn;
  Ref<GameObject> fadeScript;
  Ref<GameObject> gameplayCamera;
  Ref<Transform> target;
  float speed = 1;
  float rotationSpeed = 1;
  bool rotateNow = false;
  bool done = false;
  bool playScene = false;
  // A level not chosen on the grid has no flight: the gameplay camera takes over at once.
  bool onlyAfterGridChoice = false;
  // Holds the player's car while the camera flies; the start-engine button lets it go.
  bool holdCarUntilStart = false;
  // Where the camera starts from a start point that is the car's own start: this far from it
  // in its frame (x right, y up, z ahead) and pitched down by this many degrees. Zero for
  // both puts the camera on the start point itself.
  glm::vec3 startOffset{0};
  float startPitch = 0;
  // A mode scene builds its levels from the catalogue when it loads, so its start points
  // are found there: for a set whose array above is empty, number k of the set is the start
  // of level setFirstLevel[set - 1] + k - 1 under `levels` (-1: the set is not in this scene).
  Ref<GameObject> levels;
  std::vector<int> setFirstLevel;

  void Start() override;
  void Update() override;

  void Reflect(Reflector& r) override;

 private:
  Routine Flight();
  Routine HandOver();
  void EnableGameplayCamera(bool on);
  void HoldCar();
  void GiveWay();
  Transform* LevelStart(int set, int number) const;

  bool held_ = false;
};

}  // namespace bl
