/*
 * Moves an opacity a little at each overlay draw and paints a tinted texture over the whole screen
 * with it.
 */
#include "game/gameplay/fadescript.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"

namespace bl {

void fadescript::Reflect(Reflector& r) {
  r.field("alpha", alpha, Range::Between(0, 1))
      .field("fadeDir", fadeDir, Range::Between(-1, 1))
      .field("myGUITexture", myGUITexture)
      .field("fadeSpeed", fadeSpeed, Range::Between(0, 1000))
      .field("drawDepth", drawDepth, Range::Between(-100000, 100000))
      .field("tint", tint);
}

void fadescript::OnDrawOverlay() {
  // At the default 0.1 a second, a fade from 1 to 0 takes ten seconds; the clamp then holds it
  // there.
  alpha = std::clamp(alpha + fadeDir * fadeSpeed * Time::deltaTime(), 0.f, 1.f);
  // The tint's own alpha is overwritten, so only alpha sets the opacity.
  Color c = tint;
  c.a = alpha;
  Overlay::DrawTexture({0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                       myGUITexture, drawDepth, c);
}

}  // namespace bl
