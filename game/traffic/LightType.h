#pragma once
#include <cstdint>

#include "engine/core/Reflector.h"

namespace bl {

// The colour a traffic light shows. Stored as its number; content may also name it.
enum class LightType : int32_t {
  red = 0,
  yellow = 1,
  green = 2,
};
BL_ENUM_NAMES(LightType, {"red", LightType::red}, {"yellow", LightType::yellow},
              {"green", LightType::green});

}  // namespace bl
