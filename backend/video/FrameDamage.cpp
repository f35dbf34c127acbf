/*
 * Bounds what differs between two built frames in one pixel rectangle, so that a renderer can
 * redraw just that. Between first compares what would change the whole picture and gives up on a
 * mismatch; the equal batch layouts and array sizes it has then proved let the helpers compare
 * instances and vertices index by index. The helpers project the old and new place of each changed
 * thing through a Projector into one shared Box. A helper that returns false ends the search with
 * nullopt, while an untouched Box means there is nothing to redraw. InShadowMap takes the same
 * steps with the sun as the eye.
 */
#include "backend/video/FrameDamage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/render/MeshLibrary.h"

namespace bl {
namespace {

// Starts inside out, with its low corner at the largest float and its high corner at the lowest,
// so the first Add sets both and empty() holds until then. A single point gives x0 == x1, which
// does not count as empty.
struct Box {  // pixels
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  bool empty() const { return x0 > x1; }
  void Add(glm::vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
};

// Projects what the camera draws into pixels; false once anything lies behind the eye.
class Projector {
 public:
  explicit Projector(const CameraPass& pass) : pass_(pass) {}
  bool Point(Box& box, const glm::vec3& p) const {
    glm::vec4 c = pass_.viewProjection * glm::vec4(p, 1.f);
    // Dividing by a w near or below zero would mirror the point or fling it far away. Written as a
    // negated test so that NaN is turned away too.
    if (!(c.w > 1e-3f)) return false;
    glm::vec2 ndc = glm::vec2(c) / c.w;
    const glm::ivec4& v = pass_.viewport;
    // Maps -1..1 onto the viewport: with x = 100 and width 800, ndc.x = 0 lands on pixel 500.
    // Nothing is clamped here; a point off the screen widens the box past the edge until the
    // caller trims it.
    box.Add({v.x + (ndc.x * 0.5f + 0.5f) * v.z, v.y + (ndc.y * 0.5f + 0.5f) * v.w});
    return true;
  }
  template <class Points>
  bool All(Box& box, const Points& points) const {
    // Points before a failing one are already in the box, so after false the box is of no use.
    for (const glm::vec3& p : points) {
      if (!Point(box, p)) return false;
    }
    return true;
  }

 private:
  // A reference: the pass has to outlive the projector.
  const CameraPass& pass_;
};

// The corners of a mesh's box as placed: tighter than its sphere for flat and long things.
std::array<glm::vec3, 8> Corners(const MeshData& mesh, const InstanceData& d) {
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    // Each bit of i picks min or max on one axis: i = 5 (binary 101) gives max x, min y, max z.
    glm::vec3 p(i & 1 ? mesh.boundsMax.x : mesh.boundsMin.x, i & 2 ? mesh.boundsMax.y : mesh.boundsMin.y,
                i & 4 ? mesh.boundsMax.z : mesh.boundsMin.z);
    out[static_cast<size_t>(i)] = glm::vec3(d.model * glm::vec4(p, 1.f));
  }
  return out;
}

// The lowest point of a mesh's box as placed (a ground plane's sphere reaches far below it).
float Bottom(const MeshData& mesh, const InstanceData& d) {
  float y = std::numeric_limits<float>::max();
  for (const glm::vec3& p : Corners(mesh, d)) y = std::min(y, p.y);
  return y;
}

// Bytes can stand in for values because InstanceData holds nothing but floats, with no padding. At
// worst 0 and -0 count as different, which only redraws more.
bool Same(const InstanceData& a, const InstanceData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// With equal layouts an index range still belongs to the same mesh and texture, so instance k may
// be compared with instance k. The four-iterator std::equal also fails on different lengths.
bool SameLayout(const std::vector<MeshBatch>& a, const std::vector<MeshBatch>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MeshBatch& x, const MeshBatch& y) {
    return x.mesh == y.mesh && x.texture == y.texture && x.first == y.first && x.count == y.count;
  });
}
// Depth and scissor count as well: they decide which pixels a batch reaches, and comparing its
// vertices would not show such a change.
bool SameLayout(const std::vector<UiBatch>& a, const std::vector<UiBatch>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const UiBatch& x, const UiBatch& y) {
    return x.source == y.source && x.texture == y.texture && x.first == y.first && x.count == y.count &&
           x.depth == y.depth && x.depthTest == y.depthTest && x.scissor == y.scissor;
  });
}
bool SameLayout(const std::vector<FlatBatch>& a, const std::vector<FlatBatch>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const FlatBatch& x, const FlatBatch& y) {
    return x.texture == y.texture && x.first == y.first && x.count == y.count;
  });
}
bool SameView(const CameraPass& a, const CameraPass& b) {
  return a.viewProjection == b.viewProjection && a.position == b.position && a.viewport == b.viewport &&
         a.target == b.target && a.clearDepthOnly == b.clearDepthOnly && a.sky == b.sky &&
         a.clearColor.r == b.clearColor.r && a.clearColor.g == b.clearColor.g && a.clearColor.b == b.clearColor.b;
}
bool SameLight(const Lighting& a, const Lighting& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Meshes whose instances changed: where they were and where they are.
bool AddMeshes(Box& box, const Projector& eye, const FrameData& before, const FrameData& now,
               const std::vector<MeshBatch>& batches) {
  for (const MeshBatch& b : batches) {
    for (int i = b.first; i < b.first + b.count; ++i) {
      const auto k = static_cast<size_t>(i);
      // k is valid in both frames only because Between compared the instance counts first.
      if (Same(before.instances[k], now.instances[k])) continue;
      for (const InstanceData* d : {&before.instances[k], &now.instances[k]}) {
        if (!eye.All(box, Corners(*b.mesh, *d))) return false;
      }
    }
  }
  return true;
}

// Casters that moved: the ground their shadow can fall on, down the sun's rays from them to
// the lowest thing drawn.
bool AddShadows(Box& box, const Projector& eye, const FrameData& before, const FrameData& now) {
  const glm::vec3 toSun = now.lighting.sunDirection;
  // The floor is searched over the batches of all cameras, moved or not, since a shadow may fall
  // on something that stood still.
  float floor = std::numeric_limits<float>::max();
  for (const CameraPass& pass : now.cameras) {
    for (const auto* list : {&pass.opaque, &pass.transparent}) {
      for (const MeshBatch& b : *list) {
        for (int i = b.first; i < b.first + b.count; ++i) {
          floor = std::min(floor, Bottom(*b.mesh, now.instances[static_cast<size_t>(i)]));
        }
      }
    }
  }
  for (const MeshBatch& b : now.shadow.casters) {
    for (int i = b.first; i < b.first + b.count; ++i) {
      const auto k = static_cast<size_t>(i);
      if (Same(before.instances[k], now.instances[k])) continue;
      if (toSun.y < 0.05f) return false;  // a low sun throws shadows too far to bound
      for (const InstanceData* d : {&before.instances[k], &now.instances[k]}) {
        // The box and where each corner's ray meets the floor: their hull holds the shadow.
        std::array<glm::vec3, 8> corners = Corners(*b.mesh, *d), ends;
        for (size_t c = 0; c < 8; ++c) {
          // Walks down the ray until y meets the floor: from y = 3 to a floor at 1 with toSun.y =
          // 0.5 it goes 2 / 0.5 = 4 along toSun. The max keeps a corner already below the floor
          // where it is.
          ends[c] = corners[c] - toSun * (std::max(corners[c].y - floor, 0.f) / toSun.y);
        }
        if (!eye.All(box, corners) || !eye.All(box, ends)) return false;
      }
    }
  }
  return true;
}

// Takes a changed batch whole, old and new, rather than hunting for the triangles that differ. It
// needs no Projector, as UiVertex positions are already screen pixels.
void AddUi(Box& box, const FrameData& before, const FrameData& now, const std::vector<UiBatch>& batches) {
  for (const UiBatch& b : batches) {
    // first and count are in triangles: first 10 and count 4 cover vertices 30 to 41.
    const auto from = static_cast<size_t>(b.first) * 3, to = static_cast<size_t>(b.first + b.count) * 3;
    if (std::memcmp(&before.ui[from], &now.ui[from], (to - from) * sizeof(UiVertex)) == 0) continue;
    for (size_t i = from; i < to; ++i) {
      box.Add(before.ui[i].position);
      box.Add(now.ui[i].position);
    }
  }
}

}  // namespace

// The whole-frame tests have to come first: their size checks keep the later index-by-index and
// memcmp reads inside both frames' arrays.
std::optional<glm::ivec4> FrameDamage::Between(const FrameData& before, const FrameData& now) {
  if (before.screen != now.screen || !SameLight(before.lighting, now.lighting) ||
      before.shadow.on != now.shadow.on || before.shadow.soft != now.shadow.soft ||
      before.shadow.lightViewProjection != now.shadow.lightViewProjection ||
      !SameLayout(before.shadow.casters, now.shadow.casters) || before.cameras.size() != now.cameras.size() ||
      !SameLayout(before.overlay, now.overlay) || before.instances.size() != now.instances.size() ||
      before.flats.size() != now.flats.size() || before.ui.size() != now.ui.size()) {
    return std::nullopt;
  }
  Box box;
  for (size_t c = 0; c < now.cameras.size(); ++c) {
    const CameraPass &was = before.cameras[c], &is = now.cameras[c];
    // A camera drawing into a texture gives up at once, since its pixels say nothing about where
    // on the screen that texture is shown.
    if (!is.target.empty() || !SameView(was, is) || !SameLayout(was.opaque, is.opaque) ||
        !SameLayout(was.transparent, is.transparent) || !SameLayout(was.flats, is.flats) ||
        !SameLayout(was.canvases, is.canvases)) {
      return std::nullopt;
    }
    // The views are equal by now, so one projector serves both the old and the new positions.
    Projector eye(is);
    if (!AddMeshes(box, eye, before, now, is.opaque) || !AddMeshes(box, eye, before, now, is.transparent)) {
      return std::nullopt;
    }
    // The flats array is shared by all cameras and compared whole, so one moved particle adds
    // every flat vertex of both frames.
    if (!is.flats.empty() &&
        std::memcmp(before.flats.data(), now.flats.data(), now.flats.size() * sizeof(FlatVertex)) != 0) {
      for (const FrameData* f : {&before, &now}) {
        for (const FlatVertex& v : f->flats) {
          if (!eye.Point(box, v.position)) return std::nullopt;
        }
      }
    }
    if (now.shadow.on && !AddShadows(box, eye, before, now)) return std::nullopt;
    AddUi(box, before, now, is.canvases);
  }
  AddUi(box, before, now, now.overlay);
  if (box.empty()) return glm::ivec4(0);
  // Whole pixels, a little over, on the screen.
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 2);
  // Floor and ceil, then two pixels more: a box from 10.3 to 20.6 becomes 8 to 23.
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 2);
  int x1 = std::min(now.screen.x, static_cast<int>(std::ceil(box.x1)) + 2);
  int y1 = std::min(now.screen.y, static_cast<int>(std::ceil(box.y1)) + 2);
  // A change wholly off the screen ends here: a box whose right edge is at -50 gives x1 = -48
  // against x0 = 0.
  if (x1 <= x0 || y1 <= y0) return glm::ivec4(0);
  return glm::ivec4(x0, y0, x1 - x0, y1 - y0);
}

// Asks less of the frames than Between does, since cameras, canvases and light colours leave no
// mark on a depth map.
std::optional<glm::ivec4> FrameDamage::InShadowMap(const FrameData& before, const FrameData& now, int size) {
  if (!before.shadow.on || !now.shadow.on || before.shadow.lightViewProjection != now.shadow.lightViewProjection ||
      !SameLayout(before.shadow.casters, now.shadow.casters) || before.instances.size() != now.instances.size()) {
    return std::nullopt;
  }
  CameraPass sun;
  sun.viewProjection = now.shadow.lightViewProjection;
  // With the map as viewport, one pixel of the box is one texel. The other fields stay at their
  // defaults because Projector does not read them.
  sun.viewport = {0, 0, size, size};
  Projector eye(sun);
  Box box;
  for (const MeshBatch& b : now.shadow.casters) {
    for (int i = b.first; i < b.first + b.count; ++i) {
      const auto k = static_cast<size_t>(i);
      if (Same(before.instances[k], now.instances[k])) continue;
      for (const InstanceData* d : {&before.instances[k], &now.instances[k]}) {
        if (!eye.All(box, Corners(*b.mesh, *d))) return std::nullopt;
      }
    }
  }
  if (box.empty()) return glm::ivec4(0);
  int x0 = std::max(0, static_cast<int>(std::floor(box.x0)) - 2);
  int y0 = std::max(0, static_cast<int>(std::floor(box.y0)) - 2);
  int x1 = std::min(size, static_cast<int>(std::ceil(box.x1)) + 2);
  int y1 = std::min(size, static_cast<int>(std::ceil(box.y1)) + 2);
  if (x1 <= x0 || y1 <= y0) return glm::ivec4(0);
  return glm::ivec4(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace bl
