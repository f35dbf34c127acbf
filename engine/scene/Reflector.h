#pragma once
// Moved to engine/core/Reflector.h with the rest of the object model; include that.
#include "engine/core/Reflector.h"
