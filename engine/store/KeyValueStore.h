#pragma once
// Moved to engine/core/KeyValueStore.h with the rest of the object model; include that.
#include "engine/core/KeyValueStore.h"
