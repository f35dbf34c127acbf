#pragma once

namespace bl {

// The story levels' art: people built from jointed parts (so clips can move their arms,
// legs and heads), the tool box, the tow chain, the workshop, the speech bubbles, the
// phone-call pictures and the tutorial's congratulation picture.
void RegisterStoryArt();

}  // namespace bl
