#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

struct DataValue;
class Reflector;
class ReadContext;

// A station of a loft along the car: z, height of its top, half width.
struct CarStation {
  float z, y, half;
};
void ReadValue(const DataValue& v, CarStation& out, ReadContext& ctx);  // [z, y, half]

// One garage car's body as content/meshes/car_bodies.json describes it (written by
// tools/content/cars.py); game/art/CarArt.cpp meshes it.
struct CarBody {
  std::string name;
  float sill = 0.2f, wheelRadius = 0.33f;
  std::vector<CarStation> hull, cabin;  // front to back
  std::vector<std::string> codes;       // per cabin segment: colour of its top and its sides
  std::vector<glm::vec2> arches;        // z of the axle, radius of the arch
  struct Detail {
    std::string color;  // a name of CarBodyColors()
    glm::vec3 center, size;
  };
  std::vector<Detail> boxes;

  void Reflect(Reflector& r);
};
void ReadValue(const DataValue& v, CarBody::Detail& out, ReadContext& ctx);  // [colour, centre, size]

// The colour names a body's boxes may use.
const std::vector<std::string_view>& CarBodyColors();

// Reads every body of the file; false with one line naming the file, the body, the field,
// the value and its limit when anything is wrong (nothing is then taken).
bool ReadCarBodies(const DataValue& root, const std::string& file, std::vector<CarBody>& out,
                   std::string& error);
bool ParseCarBodies(std::string_view text, const std::string& file, std::vector<CarBody>& out,
                    std::string& error);

}  // namespace bl
