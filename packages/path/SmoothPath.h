#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace bl {

// What a distance beyond either end of a path means.
enum class EndOfPathInstruction {
  Loop,     // start again from the beginning
  Reverse,  // run back and forth (ping-pong)
  Stop,     // stay at the end
};
BL_ENUM_NAMES(EndOfPathInstruction, {"Loop", EndOfPathInstruction::Loop},
              {"Reverse", EndOfPathInstruction::Reverse}, {"Stop", EndOfPathInstruction::Stop});

// An anchor of a path with its two handles, in the path object's local space. The handles
// are offsets from the anchor; one given alone is mirrored; with neither, the path runs
// smoothly through the anchor on its own.
struct PathPoint {
  glm::vec3 position{0};
  glm::vec3 inHandle{0};
  glm::vec3 outHandle{0};
  bool hasIn = false;
  bool hasOut = false;

  static PathPoint At(glm::vec3 p) { return {p, {}, {}, false, false}; }
  static PathPoint WithHandle(glm::vec3 p, glm::vec3 out) { return {p, -out, out, true, true}; }
  void Reflect(Reflector& r);
};

// A smooth curve of cubic Bézier segments through its anchors, open or closed, placed by
// its object's transform. Queried by travelled distance along it, through an arc-length
// table built when its points change or its object moves:
//
//   {"type": "SmoothPath", "closed": true, "points": [
//     {"position": [0, 0, 0], "outHandle": [4, 0, 0]},
//     {"position": [20, 0, 10]}, {"position": [0, 0, 20]}]}
//
// Distances, points and rotations are in world space. A rotation faces along the path
// (the direction of increasing distance, also while a follower runs it in reverse) with
// the world's up as up.
class SmoothPath : public Component {
 public:
  const std::vector<PathPoint>& points() const { return points_; }
  bool closed() const { return closed_; }
  int segmentCount() const;

  // Changing the points or closing the path tells the listeners.
  void SetPoints(std::vector<PathPoint> points);
  void SetPoint(int index, const PathPoint& p);
  void AddPoint(const PathPoint& p);
  void SetClosed(bool closed);

  float length() const;
  glm::vec3 GetPointAtDistance(float distance,
                               EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  glm::vec3 GetDirectionAtDistance(float distance,
                                   EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  glm::quat GetRotationAtDistance(float distance,
                                  EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  // The travelled distance (0 to length) of the point of the path nearest `world`.
  float GetClosestDistanceAlongPath(const glm::vec3& world) const;
  glm::vec3 GetClosestPointOnPath(const glm::vec3& world) const;
  // `distance` brought within 0 to length under the rule.
  float WrapDistance(float distance, EndOfPathInstruction end) const;

  // Called after the path's points change. With an `owner`, the listener is dropped once
  // the owner is destroyed. Returns a token for RemoveListener.
  int AddListener(std::function<void()> onChanged, const Object* owner = nullptr);
  void RemoveListener(int token);

  void Reflect(Reflector& r) override;

 private:
  struct Sample {
    float distance;  // travelled from the start
    int segment;
    float t;
    glm::vec3 world;
  };
  void Changed();
  void Build() const;
  const std::vector<Sample>& Table() const;
  glm::vec3 LocalPoint(int segment, float t) const;
  glm::vec3 LocalDerivative(int segment, float t) const;
  void Locate(float distance, int& segment, float& t) const;
  void Controls(int segment, glm::vec3 c[4]) const;

  std::vector<PathPoint> points_;
  bool closed_ = false;

  struct Listener {
    int token;
    std::function<void()> fn;
    Ref<Object> owner;
    bool owned;
  };
  std::vector<Listener> listeners_;
  int nextToken_ = 1;

  mutable std::vector<Sample> table_;
  mutable std::vector<glm::vec3> handles_;  // resolved: in, out per point
  mutable uint64_t builtFor_ = 0;           // transform version the table was built for
  mutable uint64_t revision_ = 1, builtRevision_ = 0;
};

}  // namespace bl
