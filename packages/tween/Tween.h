#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/OperationCall.h"
#include "packages/tween/Ease.h"

namespace bl {

class GameObject;

enum class LoopType {
  none,      // once
  loop,      // again and again from the start
  pingPong,  // there and back for ever
};
BL_ENUM_NAMES(LoopType, {"none", LoopType::none}, {"loop", LoopType::loop},
              {"pingPong", LoopType::pingPong});

// The parameters of a tween made through Tween::*. Each call reads the fields it names;
// the rest are ignored. Written with designated initialisers:
//
//   Tween::ScaleTo(panel, {.scale = glm::vec3(1), .time = 0.5f, .easetype = Ease::OutBack});
//   Tween::MoveFrom(menu, {.x = -2000.f, .time = 0.6f});   // only x moves
struct TweenArgs {
  // Targets: MoveTo/MoveFrom read `position`, ScaleTo/ScaleFrom `scale`, RotateTo
  // `rotation` (Euler degrees). Unset, the object's current value stands.
  std::optional<glm::vec3> position{};
  std::optional<glm::vec3> scale{};
  std::optional<glm::vec3> rotation{};
  // MoveBy, RotateBy (degrees), and the size of a punch or shake.
  glm::vec3 amount{0};
  // Single axes; each overrides that axis of whichever vector the call reads. A tween
  // given only some axes moves only those and leaves the others alone.
  std::optional<float> x{}, y{}, z{};
  Color color = Color::White();  // ColorTo
  float alpha = 1;               // FadeTo
  float from = 0, to = 1;        // ValueTo
  float time = 1;                // seconds
  float delay = 0;               // seconds before it starts; start values are taken when it does
  // Ignored by punch and shake, which follow their own decaying curves.
  Ease easetype = Ease::OutExpo;
  LoopType looptype = LoopType::none;
  // Positions in the parent's space instead of the world. Rotations: about the object's
  // own axes either way, starting from its local (islocal) or world rotation.
  bool islocal = false;
  bool includechildren = true;   // ColorTo and FadeTo: also every child's colour
  bool ignoretimescale = false;  // run on real time, through pauses of game time
  std::string name{};            // for StopByName
  // Called when the tween finishes (never for looping tweens, nor when it is stopped or
  // its object goes first).
  OperationCall oncomplete{};
  std::function<void()> oncompleteAction{};
  std::function<void(float)> onupdate{};  // ValueTo: each frame's value, the end included
};

// Identifies a running tween. Empty when nothing was started.
struct TweenHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// Hash-parameter tweens on game objects. Every tween runs on game time (unless
// `ignoretimescale`), waits while its object is inactive and ends, without its completion
// call, when its object is destroyed. A new tween of the same kind on the same object
// (MoveTo and MoveTo, PunchScale and PunchScale...) stops the running one when it starts;
// ValueTo tweens never stop each other. The default ease is easeOutExpo (Ease::OutExpo).
// Tweens advance in the motion step of the frame, after Update and routines; one made
// during a frame shows its start value in that frame and moves from the next one on.
class Tween {
 public:
  static TweenHandle MoveTo(GameObject* go, const TweenArgs& args);
  static TweenHandle MoveTo(GameObject* go, const glm::vec3& position, float time);
  // Puts the object at the given position at once and brings it back to where it was.
  static TweenHandle MoveFrom(GameObject* go, const TweenArgs& args);
  static TweenHandle MoveFrom(GameObject* go, const glm::vec3& position, float time);
  static TweenHandle MoveBy(GameObject* go, const TweenArgs& args);
  static TweenHandle MoveBy(GameObject* go, const glm::vec3& amount, float time);

  // Local scale.
  static TweenHandle ScaleTo(GameObject* go, const TweenArgs& args);
  static TweenHandle ScaleTo(GameObject* go, const glm::vec3& scale, float time);
  static TweenHandle ScaleFrom(GameObject* go, const TweenArgs& args);
  static TweenHandle ScaleFrom(GameObject* go, const glm::vec3& scale, float time);

  // The shortest way round to `rotation`; RotateBy turns by `amount` degrees in full.
  static TweenHandle RotateTo(GameObject* go, const TweenArgs& args);
  static TweenHandle RotateTo(GameObject* go, const glm::vec3& degrees, float time);
  static TweenHandle RotateBy(GameObject* go, const TweenArgs& args);
  static TweenHandle RotateBy(GameObject* go, const glm::vec3& degrees, float time);

  // A swing by `amount` (degrees for rotation) that settles back where it began.
  static TweenHandle PunchPosition(GameObject* go, const TweenArgs& args);
  static TweenHandle PunchPosition(GameObject* go, const glm::vec3& amount, float time);
  static TweenHandle PunchRotation(GameObject* go, const TweenArgs& args);
  static TweenHandle PunchRotation(GameObject* go, const glm::vec3& amount, float time);
  static TweenHandle PunchScale(GameObject* go, const TweenArgs& args);
  static TweenHandle PunchScale(GameObject* go, const glm::vec3& amount, float time);

  // Random jitter within ±amount that dies away and leaves the object where it began.
  static TweenHandle ShakePosition(GameObject* go, const TweenArgs& args);
  static TweenHandle ShakePosition(GameObject* go, const glm::vec3& amount, float time);
  static TweenHandle ShakeRotation(GameObject* go, const TweenArgs& args);
  static TweenHandle ShakeRotation(GameObject* go, const glm::vec3& amount, float time);
  static TweenHandle ShakeScale(GameObject* go, const TweenArgs& args);
  static TweenHandle ShakeScale(GameObject* go, const glm::vec3& amount, float time);

  // The "color" property of the object's components (renderers, images, labels...).
  static TweenHandle ColorTo(GameObject* go, const TweenArgs& args);
  static TweenHandle ColorTo(GameObject* go, const Color& color, float time);
  // Only the alpha of that colour.
  static TweenHandle FadeTo(GameObject* go, const TweenArgs& args);
  static TweenHandle FadeTo(GameObject* go, float alpha, float time);

  // Hands each value from `from` to `to` to `onupdate`; lives as long as `go`.
  static TweenHandle ValueTo(GameObject* go, const TweenArgs& args);

  static void Stop(TweenHandle h);
  // Every tween on the object.
  static void Stop(GameObject* go);
  static void StopByName(std::string_view name);
  static bool IsRunning(TweenHandle h);
  // Tweens on the object, waiting or running.
  static int Count(GameObject* go);
};

}  // namespace bl
