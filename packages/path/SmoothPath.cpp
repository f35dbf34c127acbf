/*
 * Turns anchors and handles into a curve that can be queried by distance. A change to the points
 * raises revision_ and calls the listeners, but the curve is sampled only when a query reaches
 * Table, which calls Build if the revision or the transform's version differs from the last build.
 * Point and direction queries wrap the distance, have Locate turn it into a segment and parameter,
 * and evaluate the Bézier formula there. Build also fills handles_, so Controls and its callers
 * need a Table call first.
 */
#include "packages/path/SmoothPath.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace bl {
namespace {
// Samples per segment of the arc-length table: the chord error of a segment a few metres
// long stays under a millimetre.
constexpr int kSamples = 48;
}  // namespace

void PathPoint::Reflect(Reflector& r) {
  r.field("position", position, Range::Between(-100000, 100000)).field("inHandle", inHandle, Range::Between(-100000, 100000)).field("outHandle", outHandle, Range::Between(-100000, 100000));
  if (r.reading()) {
    // Whether a handle was given is told by its key being present, so an explicit zero handle
    // stays zero instead of being smoothed.
    hasIn = r.has("inHandle");
    hasOut = r.has("outHandle");
  }
}

int SmoothPath::segmentCount() const {
  int n = static_cast<int>(points_.size());
  if (n < 2) return 0;
  // Closing adds a segment from the last anchor back to the first: 4 anchors make 4 segments
  // closed, 3 open.
  return closed_ ? n : n - 1;
}

void SmoothPath::SetPoints(std::vector<PathPoint> points) {
  points_ = std::move(points);
  Changed();
}

void SmoothPath::SetPoint(int index, const PathPoint& p) {
  if (index < 0 || index >= static_cast<int>(points_.size())) return;
  points_[index] = p;
  Changed();
}

void SmoothPath::AddPoint(const PathPoint& p) {
  points_.push_back(p);
  Changed();
}

void SmoothPath::SetClosed(bool closed) {
  if (closed_ == closed) return;
  closed_ = closed;
  Changed();
}

int SmoothPath::AddListener(std::function<void()> onChanged, const Object* owner) {
  int token = nextToken_++;
  listeners_.push_back(
      {token, std::move(onChanged), Ref<Object>(const_cast<Object*>(owner)), owner != nullptr});
  return token;
}

void SmoothPath::RemoveListener(int token) {
  std::erase_if(listeners_, [token](const Listener& l) { return l.token == token; });
}

void SmoothPath::Changed() {
  // Raised before the listeners run, so one that queries the path, as PathFollower does, already
  // gets the new curve.
  ++revision_;
  std::erase_if(listeners_, [](const Listener& l) { return l.owned && !l.owner; });
  auto listeners = listeners_;  // a listener may add or remove listeners
  for (auto& l : listeners) {
    // Checked again, because an earlier listener in this pass may have destroyed this one's owner.
    if (l.owned && !l.owner) continue;
    try {
      if (l.fn) l.fn();
    } catch (const std::exception& e) {
      Log::Format("A listener of the path on '{}' failed: {}", gameObject()->name(), e.what());
    }
  }
}

// The four control points of a segment, local space.
void SmoothPath::Controls(int segment, glm::vec3 c[4]) const {
  int n = static_cast<int>(points_.size());
  // The modulo joins the last anchor to the first on a closed path. handles_ keeps in at 2 * i and
  // out at 2 * i + 1, so a segment uses the out handle of a and the in handle of b.
  int a = segment, b = (segment + 1) % n;
  c[0] = points_[a].position;
  c[1] = points_[a].position + handles_[2 * a + 1];
  c[2] = points_[b].position + handles_[2 * b];
  c[3] = points_[b].position;
}

glm::vec3 SmoothPath::LocalPoint(int segment, float t) const {
  glm::vec3 c[4];
  Controls(segment, c);
  float u = 1 - t;
  return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

glm::vec3 SmoothPath::LocalDerivative(int segment, float t) const {
  glm::vec3 c[4];
  Controls(segment, c);
  float u = 1 - t;
  return 3 * u * u * (c[1] - c[0]) + 6 * u * t * (c[2] - c[1]) + 3 * t * t * (c[3] - c[2]);
}

void SmoothPath::Build() const {
  int n = static_cast<int>(points_.size());
  // Resolve the handles: given ones (one alone is mirrored), else smooth through the anchor.
  handles_.assign(static_cast<size_t>(2 * n), glm::vec3(0));
  for (int i = 0; i < n; ++i) {
    const PathPoint& p = points_[i];
    bool hasPrev = closed_ || i > 0, hasNext = closed_ || i + 1 < n;
    glm::vec3 prev = hasPrev ? points_[(i + n - 1) % n].position : p.position;
    glm::vec3 next = hasNext ? points_[(i + 1) % n].position : p.position;
    glm::vec3 in, out;
    if (p.hasIn || p.hasOut) {
      in = p.hasIn ? p.inHandle : -p.outHandle;
      out = p.hasOut ? p.outHandle : -p.inHandle;
    } else {
      // Without given handles the tangent is parallel to the line from prev to next, and each
      // handle is a third of the distance to its neighbour. Anchors at x = 0, 6 and 18 give the
      // middle one in = -2 and out = 4.
      glm::vec3 dir = next - prev;
      float len = glm::length(dir);
      // Neighbours in the same place, as on a closed path of two anchors, give no direction; zero
      // handles avoid dividing by zero.
      dir = len > 1e-6f ? dir / len : glm::vec3(0);
      in = -dir * glm::length(p.position - prev) / 3.f;
      out = dir * glm::length(next - p.position) / 3.f;
      if (!hasPrev) out = (next - p.position) / 3.f;
      if (!hasNext) in = (prev - p.position) / 3.f;
    }
    handles_[2 * i] = in;
    handles_[2 * i + 1] = out;
  }
  table_.clear();
  const glm::mat4& m = gameObject()->transform().localToWorld();
  auto world = [&](const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.f)); };
  int segs = segmentCount();
  if (segs == 0) {
    // A single anchor gets one sample, so point queries can answer with it while the length stays
    // 0.
    if (n == 1) table_.push_back({0.f, 0, 0.f, world(points_[0].position)});
    return;
  }
  table_.reserve(static_cast<size_t>(segs * kSamples + 1));
  // Only this first sample has t = 0. Later segments begin at j = 1, since their start is the
  // previous segment's sample at t = 1.
  table_.push_back({0.f, 0, 0.f, world(LocalPoint(0, 0.f))});
  for (int s = 0; s < segs; ++s) {
    for (int j = 1; j <= kSamples; ++j) {
      float t = static_cast<float>(j) / kSamples;
      glm::vec3 w = world(LocalPoint(s, t));
      // Chords are measured in world space, so the object's scale counts in the distance.
      float d = table_.back().distance + glm::length(w - table_.back().world);
      table_.push_back({d, s, t, w});
    }
  }
}

const std::vector<SmoothPath::Sample>& SmoothPath::Table() const {
  uint64_t v = gameObject()->transform().version();
  if (builtRevision_ != revision_ || builtFor_ != v) {
    Build();
    builtRevision_ = revision_;
    builtFor_ = v;
  }
  return table_;
}

float SmoothPath::length() const {
  const auto& t = Table();
  return t.empty() ? 0.f : t.back().distance;
}

float SmoothPath::WrapDistance(float d, EndOfPathInstruction end) const {
  float L = length();
  if (L <= 0 || !std::isfinite(d)) return 0.f;
  switch (end) {
    case EndOfPathInstruction::Loop: {
      // fmod keeps the sign of d: with L = 10, -3 stays -3 and becomes 7 below.
      float r = std::fmod(d, L);
      return r < 0 ? r + L : r;
    }
    case EndOfPathInstruction::Reverse: {
      // There and back is one period of 2 * L. With L = 10, 12 comes back to 8, and -3 becomes 17,
      // then 3.
      float r = std::fmod(d, 2 * L);
      if (r < 0) r += 2 * L;
      return r <= L ? r : 2 * L - r;
    }
    case EndOfPathInstruction::Stop:
      return std::clamp(d, 0.f, L);
  }
  return 0.f;
}

// Segment and curve parameter at a distance within the path.
void SmoothPath::Locate(float d, int& segment, float& t) const {
  const auto& tab = Table();
  auto it = std::lower_bound(tab.begin(), tab.end(), d,
                             [](const Sample& s, float x) { return s.distance < x; });
  if (it == tab.begin()) {
    segment = tab.front().segment;
    t = tab.front().t;
    return;
  }
  if (it == tab.end()) {
    segment = tab.back().segment;
    t = tab.back().t;
    return;
  }
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  float span = b.distance - a.distance;
  float f = span > 0 ? (d - a.distance) / span : 0.f;
  // The entry before a segment's first one has t = 1, which is t = 0 of the new segment. Halfway
  // from there to t = 1/48 must give 1/96, not a value between 1 and 1/48.
  float ta = a.segment == b.segment ? a.t : 0.f;  // a sample that closes the previous segment
  segment = b.segment;
  t = ta + (b.t - ta) * f;
}

glm::vec3 SmoothPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  const auto& tab = Table();
  if (tab.empty()) return transform().position();
  if (tab.size() == 1) return tab.front().world;
  int seg;
  float t;
  Locate(WrapDistance(distance, end), seg, t);
  // Evaluates the curve itself; the samples only supply the parameter, so the point doesn't cut
  // corners along a chord.
  return transform().TransformPoint(LocalPoint(seg, t));
}

glm::vec3 SmoothPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  const auto& tab = Table();
  if (tab.size() < 2) return transform().forward();
  float d = WrapDistance(distance, end);
  int seg;
  float t;
  Locate(d, seg, t);
  glm::vec3 dir = glm::vec3(transform().localToWorld() * glm::vec4(LocalDerivative(seg, t), 0.f));
  if (glm::length(dir) < 1e-6f) {
    // A handle on its anchor: take the chord around the point instead.
    float L = length(), h = std::min(0.01f, L / 2);
    dir = GetPointAtDistance(std::min(d + h, L), EndOfPathInstruction::Stop) -
          GetPointAtDistance(std::max(d - h, 0.f), EndOfPathInstruction::Stop);
  }
  float len = glm::length(dir);
  return len > 1e-9f ? dir / len : transform().forward();
}

glm::quat SmoothPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  glm::vec3 dir = GetDirectionAtDistance(distance, end);
  glm::vec3 up(0, 1, 0);
  // On a vertical stretch the world's up is parallel to dir and can't fix the roll, so the
  // object's forward stands in.
  if (std::abs(glm::dot(dir, up)) > 0.9999f) up = transform().forward();
  // Our forward is +z; the left-handed look-at makes +z face `dir`.
  return glm::quatLookAtLH(dir, up);
}

float SmoothPath::GetClosestDistanceAlongPath(const glm::vec3& world) const {
  const auto& tab = Table();
  if (tab.size() < 2) return 0.f;
  float best = std::numeric_limits<float>::max(), at = 0;
  for (size_t i = 1; i < tab.size(); ++i) {
    glm::vec3 a = tab[i - 1].world, ab = tab[i].world - a;
    float len2 = glm::dot(ab, ab);
    // Projects the point onto the chord and holds it to the chord's ends; a chord of zero length
    // uses its start. On a tie the strict comparison below keeps the smaller distance.
    float f = len2 > 0 ? std::clamp(glm::dot(world - a, ab) / len2, 0.f, 1.f) : 0.f;
    glm::vec3 p = a + ab * f;
    float d2 = glm::dot(world - p, world - p);
    if (d2 < best) {
      best = d2;
      at = tab[i - 1].distance + (tab[i].distance - tab[i - 1].distance) * f;
    }
  }
  return at;
}

glm::vec3 SmoothPath::GetClosestPointOnPath(const glm::vec3& world) const {
  return GetPointAtDistance(GetClosestDistanceAlongPath(world), EndOfPathInstruction::Stop);
}

void SmoothPath::Reflect(Reflector& r) {
  r.field("closed", closed_).field("points", points_);
  // Loaded points bypass Changed, so the revision is raised here to have the table rebuilt;
  // listeners are not called.
  if (r.reading()) ++revision_;
}

}  // namespace bl
