/*
 * Looks up the RenderLists held as an extension of the current Engine.
 */
#include "engine/render/RenderLists.h"

#include "engine/core/Engine.h"

namespace bl {

RenderLists& RenderLists::Current() { return Engine::Current().Extension<RenderLists>(); }

}  // namespace bl
