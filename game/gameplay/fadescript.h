#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/Overlay.h"

namespace bl {

// A full-screen picture on the screen overlay whose opacity moves by `fadeDir` x
// `fadeSpeed` per second, clamped to 0..1: the fade into the gameplay camera.
class fadescript : public Behaviour, public OverlayClient {
 public:
  float alpha = 1;
  float fadeDir = -1;
  std::string myGUITexture = "white";
  float fadeSpeed = 0.1f;
  int drawDepth = -5000;  // lower is drawn above
  Color tint = Color::White();

  void OnDrawOverlay() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
