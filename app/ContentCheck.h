#pragma once

namespace bl {

// `bayline check-content`: loads every scene of the build list, every prefab and every
// level file of the mode catalogue, then drives every level with the autopilot, headless.
// Prints one line per level (time to the goal, or what went wrong) and a summary; exit 0
// only when everything loads and every level is cleared, else 1.
int RunContentCheck();

}  // namespace bl
