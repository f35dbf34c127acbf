#pragma once

namespace bl {

// Registers the guidance and camera-zone components (DirArrow, DestinationArrow,
// DirArrowAnimation, lr_LineController, zigzagPropsCreationAnimation, camPoser,
// camPoserIn). Idempotent.
void RegisterGuidanceComponents();

}  // namespace bl
