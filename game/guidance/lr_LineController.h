#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class LineRenderer;

// The path line: a second after the level starts it runs from the player's car to the
// destination's point (the first child of the scene's DestinationTrigger) and follows
// both every frame. Until then, or in a level without a destination, the line keeps
// whatever the editor drew.
class lr_LineController : public Behaviour {
 public:
  static constexpr double kSetUpDelay = 1.0;

  std::vector<Ref<GameObject>> points{2};  // [0] the car, [1] the destination point
  // Drawn this far above the points: a line lying flat at the car's feet would sink into the
  // road surface.
  float lift = 0.f;

  // The line gets one vertex per point and follows `line` from now on.
  void SetUpLine(std::vector<Ref<GameObject>> line);

  void Awake() override;
  void Start() override;
  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  Routine GetPoints();

  Ref<LineRenderer> line_;
};

}  // namespace bl
