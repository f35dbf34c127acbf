#pragma once
#include "engine/core/Reflector.h"

namespace bl {

// Easing curves shared by both tween styles. Every curve maps 0 to 0 and 1 to 1, except
// Punch, which swings out and comes back to 0 (the value it started from).
// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
  Spring,  // overshoots a little and settles, like a damped spring
  Punch,   // a decaying swing that ends where it began
};

BL_ENUM_NAMES(Ease, {"Linear", Ease::Linear},
              {"InQuad", Ease::InQuad}, {"OutQuad", Ease::OutQuad}, {"InOutQuad", Ease::InOutQuad},
              {"InCubic", Ease::InCubic}, {"OutCubic", Ease::OutCubic},
              {"InOutCubic", Ease::InOutCubic},
              {"InQuart", Ease::InQuart}, {"OutQuart", Ease::OutQuart},
              {"InOutQuart", Ease::InOutQuart},
              {"InQuint", Ease::InQuint}, {"OutQuint", Ease::OutQuint},
              {"InOutQuint", Ease::InOutQuint},
              {"InSine", Ease::InSine}, {"OutSine", Ease::OutSine}, {"InOutSine", Ease::InOutSine},
              {"InExpo", Ease::InExpo}, {"OutExpo", Ease::OutExpo}, {"InOutExpo", Ease::InOutExpo},
              {"InCirc", Ease::InCirc}, {"OutCirc", Ease::OutCirc}, {"InOutCirc", Ease::InOutCirc},
              {"InBack", Ease::InBack}, {"OutBack", Ease::OutBack}, {"InOutBack", Ease::InOutBack},
              {"InElastic", Ease::InElastic}, {"OutElastic", Ease::OutElastic},
              {"InOutElastic", Ease::InOutElastic},
              {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
              {"InOutBounce", Ease::InOutBounce},
              {"Spring", Ease::Spring}, {"Punch", Ease::Punch});
// clang-format on

// The eased fraction for t in [0, 1] (t is clamped).
float EaseValue(Ease ease, float t);

// A punch: starts at 0, swings out to about 1 and back past 0, decaying to exactly 0 at
// t = 1. `swings` is the number of half-oscillations over the whole curve.
float PunchCurve(float t, float swings);

// Name of an ease as content writes it ("OutBack").
const char* EaseName(Ease ease);

// Every ease, in the order above (for tools and tests).
// clang-format off
inline constexpr Ease kAllEases[] = {
    Ease::Linear,    Ease::InQuad,     Ease::OutQuad,      Ease::InOutQuad,  Ease::InCubic,
    Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,      Ease::OutQuart,   Ease::InOutQuart,
    Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InSine,     Ease::OutSine,
    Ease::InOutSine, Ease::InExpo,     Ease::OutExpo,      Ease::InOutExpo,  Ease::InCirc,
    Ease::OutCirc,   Ease::InOutCirc,  Ease::InBack,       Ease::OutBack,    Ease::InOutBack,
    Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce, Ease::Spring,   Ease::Punch};
// clang-format on

}  // namespace bl
