/*
 * Packs a label, its new text and the timing into an entry for TweenSystem, which types it out
 * through a TextWriter. A missing label, or one about to be destroyed, gives a log line and an
 * empty handle.
 */
#include "packages/tween/TweenText.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "packages/tween/TweenSystem.h"
#include "packages/tween/TweenWriters.h"

namespace bl {
namespace {
// Being non-zero, it makes a text tween that begins stop an earlier one on the same object.
constexpr int kTextKind = 1000;  // apart from the hash-parameter kinds
}

TweenHandle TweenText::To(Text* label, std::string text, float duration, Ease ease) {
  if (!label || label->pendingDestroy()) {
    Log::Write("TweenText.To: no label");
    return {};
  }
  auto e = std::make_unique<TweenSystem::Entry>();
  e->object = label->gameObject();
  e->kind = kTextKind;
  e->timing.duration = duration;
  e->timing.ease = ease;
  e->writer = std::make_unique<TextWriter>(label, std::move(text));
  return TweenHandle{TweenSystem::Get().Add(std::move(e))};
}

}  // namespace bl
