#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OperationCall.h"
#include "engine/core/Property.h"
#include "packages/tween/TweenCore.h"

namespace bl {

// What a tween component animates.
enum class TweenKind {
  Move,              // world position
  LocalMove,         // local position
  Rotate,            // world rotation, the shortest way round (endValue: Euler degrees)
  LocalRotate,       // local rotation
  Scale,             // local scale (a single number scales every axis)
  Color,             // "color" of the target's first coloured component
  Fade,              // only the alpha of that colour
  FillAmount,        // "fillAmount" (images)
  AnchoredPosition,  // "anchoredPosition" (rectangle placement, pixels)
  PunchPosition,     // swings by endValue and settles back (local)
  PunchRotation,
  PunchScale,
  ShakePosition,  // jitters within ±endValue and settles back (local)
  ShakeRotation,
  ShakeScale,
  Text,      // types endValue (a string) over the target's label
  Property,  // any animatable property named by `property`
};
BL_ENUM_NAMES(TweenKind, {"Move", TweenKind::Move}, {"LocalMove", TweenKind::LocalMove},
              {"Rotate", TweenKind::Rotate}, {"LocalRotate", TweenKind::LocalRotate},
              {"Scale", TweenKind::Scale}, {"Color", TweenKind::Color}, {"Fade", TweenKind::Fade},
              {"FillAmount", TweenKind::FillAmount},
              {"AnchoredPosition", TweenKind::AnchoredPosition},
              {"PunchPosition", TweenKind::PunchPosition},
              {"PunchRotation", TweenKind::PunchRotation}, {"PunchScale", TweenKind::PunchScale},
              {"ShakePosition", TweenKind::ShakePosition},
              {"ShakeRotation", TweenKind::ShakeRotation}, {"ShakeScale", TweenKind::ShakeScale},
              {"Text", TweenKind::Text}, {"Property", TweenKind::Property});

// A tween set up in content:
//
//   {"type": "TweenAnimation", "kind": "Scale", "endValue": 1, "duration": 0.5,
//    "ease": "OutBack", "loops": 2, "loopType": "Yoyo", "delay": 0.2, "tweenId": "0",
//    "autoPlay": false, "target": "Panel/Window"}
//
// It takes its start values once, when it is first played (by autoPlay, Play or Restart;
// Rewind and Complete count too), from wherever its object stands at that moment; Restart
// and Rewind go back to them. A from-tween takes them in its first motion step instead,
// when it is first enabled, and jumps to its from value then. With `autoPlay` it restarts every time it is enabled; otherwise it
// waits for Play or Restart. It stays alive when it completes, so it can be played again,
// unless `autoKill` is set. It advances in the motion step of the frame while it is enabled
// and active, and pauses otherwise. The default ease is OutQuad; punch and shake ignore it.
class TweenAnimation : public Behaviour {
 public:
  Ref<GameObject> target;  // empty: this object
  TweenKind kind = TweenKind::Move;
  std::string property;   // Property: its name
  std::string component;  // optional: the component type that holds the property
  PropertyValue endValue = PropertyValue::Vec3(glm::vec3(0));
  std::string endText;  // Text
  float duration = 1;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  int loops = 1;  // -1: for ever
  LoopMode loopType = LoopMode::Restart;
  // The tween's id for PlayById / RestartById ("id" itself names the component in a
  // scene file, for references).
  std::string tweenId;
  bool autoPlay = true;
  bool autoKill = false;
  bool isRelative = false;  // endValue is added to the start
  bool isFrom = false;      // plays from endValue to the start
  bool ignoreTimeScale = false;
  int vibrato = 10;  // punch and shake: swings per second
  std::vector<OperationCall> onComplete;

  // Plays from where it stands (a paused tween resumes; a complete one stays complete).
  void Play();
  // From the start values again, delay included.
  void Restart();
  // Every tween component of this object with that tweenId.
  void PlayById(std::string id);
  void RestartById(std::string id);
  void Pause();
  // Back to the start values, stopped.
  void Rewind();
  // To the end at once (not for endless loops).
  void Complete();

  bool isPlaying() const { return state_ == State::Playing; }
  bool isComplete() const { return state_ == State::Complete; }

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // Called by the tween system each frame while enabled and active.
  void Advance(float dt, float unscaledDt, uint64_t frame);

 private:
  enum class State { Idle, Playing, Paused, Complete };
  bool Prepare();
  TweenTiming Timing() const;
  void Finish();
  GameObject* TargetObject() const;

  std::unique_ptr<TweenWriter> writer_;
  TweenTiming timing_;
  State state_ = State::Idle;
  double elapsed_ = 0;
  uint64_t holdFrame_ = ~uint64_t(0);
  bool prepared_ = false;
  bool killed_ = false;
  bool pendingRestart_ = false;
  uint64_t enableFrame_ = 0;
};

}  // namespace bl
