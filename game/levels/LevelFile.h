#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/DataValue.h"

namespace bl {

class Reflector;

// A placed thing on the level's ground: centre (x, z) in metres, heading in degrees
// (0 faces +z, 90 faces +x).
struct LevelPlace {
  glm::vec2 at{0.f};
  float heading = 0.f;
  void Reflect(Reflector& r);
};

// One level as a level designer writes it (content/levels/<mode>/NN.json; the format is in
// content/levels/README.md). Everything is in the level's own frame.
struct LevelDef {
  enum class GoalKind { Bay, Parallel, Zone };
  struct Pad : LevelPlace {
    glm::vec2 size{0.f};  // width (across), length (along the heading)
    void Reflect(Reflector& r);  // a painted bay's size
  };
  struct Ground : Pad {
    void Reflect(Reflector& r);  // an asphalt pad may be as long as the world
  };
  struct Goal : Pad {
    GoalKind kind = GoalKind::Bay;
    int kerbSide = 1;  // parallel bays: the kerb is on this side (+1 right, -1 left)
    void Reflect(Reflector& r);
  };
  struct Parked : LevelPlace {
    std::string kind = "car";  // car, van or pickup
    void Reflect(Reflector& r);
  };
  struct Kerb : LevelPlace {
    float length = 0.f;
    void Reflect(Reflector& r);
  };
  struct Lesson {
    float fillerAmount = 0.25f;  // what one checkpoint adds to the lesson bar
    bool showInstructions = true;
    bool showHealthBar = false;
    std::string barIcon = "star";
    void Reflect(Reflector& r);
  };
  struct Step {
    glm::vec2 to{0.f};
    bool reverse = false;
    float speed = 0.f;  // km/h; 0: the autopilot's own
    std::string press;  // a button to press on reaching the point (its path, or part of it)
    float wait = 0.f;   // seconds to stand still on reaching the point
    void Reflect(Reflector& r);
  };

  std::string file;  // where it was read from (for messages)
  std::string instructions;
  float par = 0.f;  // seconds from the first move to the goal for the time star; 0: time does not count
  Lesson lesson;
  LevelPlace start;
  std::vector<Ground> ground;
  Goal goal;
  std::vector<Pad> bays;
  std::vector<Parked> parked;
  std::vector<Kerb> kerbs;
  std::vector<glm::vec2> cones, trees;
  std::vector<LevelPlace> arrows;
  DataValue objects;  // an array of scene objects, written as a scene writes them
  std::vector<Step> route;

  void Reflect(Reflector& r);
};

// Reads a level file; false with a one-line message naming the file (object 'level'), the
// line where the parser gives one, and the field.
bool ParseLevel(std::string_view text, const std::string& file, LevelDef& out, std::string& error);
bool ReadLevel(const DataValue& root, const std::string& file, LevelDef& out, std::string& error);
bool ReadLevelFile(const std::string& path, LevelDef& out, std::string& error);

}  // namespace bl
