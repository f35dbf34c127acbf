#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace bl {

class MeshRenderer;

// What a thing that speaks by colour (a traffic lamp, the goal) also shows by shape for
// players who cannot rely on colour, while the colour-blind friendly setting is on: its
// renderer takes `mesh` instead of its own, or, with `onlyThen`, it is drawn only then.
//
//   {"type": "ColourBlindCue", "mesh": "traffic_lamp_square"}
class ColourBlindCue : public Behaviour {
 public:
  std::string mesh;       // the shape to show instead; "" keeps the renderer's
  bool onlyThen = false;  // drawn only while the setting is on

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Reflect(Reflector& r) override;

  bool showing() const { return showing_; }

 private:
  void Apply();

  std::string own_;  // the renderer's mesh as placed
  bool showing_ = false;
  bool applied_ = false;
};

}  // namespace bl
