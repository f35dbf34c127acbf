#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Kept so that scenes naming it still load; it does nothing.
class newanglechecker : public Behaviour {};

}  // namespace bl
