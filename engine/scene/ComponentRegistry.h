#pragma once
// Moved to engine/core/ComponentRegistry.h with the rest of the object model; include that.
#include "engine/core/ComponentRegistry.h"
