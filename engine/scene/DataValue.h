#pragma once
// Moved to engine/core/DataValue.h with the rest of the object model; include that.
#include "engine/core/DataValue.h"
