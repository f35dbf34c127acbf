#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

namespace bl {

class RectTransform;

enum class SlideType { FromBottom = 0, FromTop = 1, FromLeft = 2, FromRight = 3 };
BL_ENUM_NAMES(SlideType, {"FromBottom", SlideType::FromBottom}, {"FromTop", SlideType::FromTop},
              {"FromLeft", SlideType::FromLeft}, {"FromRight", SlideType::FromRight});

// A window that slides in from one screen edge each time it is shown, covering a fraction
// `smooth` of the remaining way every frame, and glides up past the top on CloseWindow.
// Distances are screen sizes in canvas units, so the window starts just off screen at any
// window size.
class UI_SlideIn : public Behaviour {
 public:
  SlideType slideType = SlideType::FromBottom;
  float smooth = 0.15f;
  glm::vec2 tempPosition{0.f};  // kept for the scene's own use

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OpenWindow();
  void CloseWindow();

  glm::vec2 anchoredPosition() const { return anchoredPosition_; }
  glm::vec2 startingPosition() const { return startingPosition_; }
  void Reflect(Reflector& r) override;

 private:
  glm::vec2 ScreenSize() const;
  void Place();

  Ref<RectTransform> rectObject_;
  glm::vec2 anchoredPosition_{0.f};
  glm::vec2 startingPosition_{0.f};
};

}  // namespace bl
