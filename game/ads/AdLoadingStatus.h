#pragma once
#include <cstdint>

#include "engine/core/Reflector.h"

namespace bl {

// Where one kind of ad stands.
enum class AdLoadingStatus : int32_t {
  NotLoaded = 0,    // nothing loaded or in flight (also once an ad has opened)
  Loading = 1,      // a request is in flight
  Loaded = 2,       // ready to show
  NoInventory = 3,  // the last request failed
};
BL_ENUM_NAMES(AdLoadingStatus, {"NotLoaded", AdLoadingStatus::NotLoaded},
              {"Loading", AdLoadingStatus::Loading}, {"Loaded", AdLoadingStatus::Loaded},
              {"NoInventory", AdLoadingStatus::NoInventory});

}  // namespace bl
