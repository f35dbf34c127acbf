#pragma once
// Moved to engine/core/OpArg.h with the rest of the object model; include that.
#include "engine/core/OpArg.h"
