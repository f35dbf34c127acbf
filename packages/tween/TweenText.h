#pragma once
#include <string>

#include "packages/tween/Ease.h"
#include "packages/tween/Tween.h"

namespace bl {

class Text;

// Code-made text tweens on a label: the new text is typed in over `duration` seconds,
// character by character over the old one (plain text, no scrambling). A new text tween
// on the same label replaces a running one. Runs on game time; ends with the label.
struct TweenText {
  static TweenHandle To(Text* label, std::string text, float duration, Ease ease = Ease::Linear);
};

}  // namespace bl
