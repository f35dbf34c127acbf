#pragma once
// Moved to engine/core/MemoryStore.h with the rest of the object model; include that.
#include "engine/core/MemoryStore.h"
