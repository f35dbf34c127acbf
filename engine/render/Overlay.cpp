/*
 * Collects DrawTexture calls in a list kept as an extension of the current Engine and hands them
 * back sorted for drawing. Both DrawTexture and Items go through Frame(), which empties the list
 * on its first use in a new frame. RunPass lets the running clients add their calls.
 */
#include "engine/render/Overlay.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace bl {
namespace {
struct OverlayFrame {
  explicit OverlayFrame(Engine&) {}
  uint64_t frame = 0;
  uint64_t next = 0;
  std::vector<OverlayItem> items;
};

OverlayFrame& Frame() {
  Engine& e = Engine::Current();
  OverlayFrame& f = e.Extension<OverlayFrame>();
  if (f.frame != e.time().frameCount) {  // a new frame starts with an empty overlay
    f.frame = e.time().frameCount;
    f.items.clear();
    f.next = 0;
  }
  return f;
}
}  // namespace

void Overlay::DrawTexture(const ScreenRect& rect, std::string_view texture, int depth, Color tint) {
  OverlayFrame& f = Frame();
  f.items.push_back({rect, std::string(texture), depth, tint, f.next++});
}

std::vector<OverlayItem> Overlay::Items() {
  if (!Engine::HasCurrent()) return {};
  // Sorts a copy, so the stored list stays in call order and later calls can still be added.
  std::vector<OverlayItem> out = Frame().items;
  std::stable_sort(out.begin(), out.end(), [](const OverlayItem& a, const OverlayItem& b) {
    if (a.depth != b.depth) return a.depth > b.depth;  // deepest first, at the bottom
    return a.order < b.order;
  });
  return out;
}

void Overlay::RunPass(World& world) {
  // Clients are gathered before any is called, so a callback that enables or disables behaviours
  // cannot disturb the walk over the world.
  std::vector<Behaviour*> clients;
  world.ForEachRunning([&](Behaviour& b) {
    if (dynamic_cast<OverlayClient*>(&b)) clients.push_back(&b);
  });
  for (Behaviour* b : clients) {
    // A client may switch another off (or itself) while drawing.
    if (!b->isActiveAndEnabled()) continue;
    dynamic_cast<OverlayClient*>(b)->OnDrawOverlay();
  }
}

}  // namespace bl
