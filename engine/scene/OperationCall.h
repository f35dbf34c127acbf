#pragma once
// Moved to engine/core/OperationCall.h with the rest of the object model; include that.
#include "engine/core/OperationCall.h"
