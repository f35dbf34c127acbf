#pragma once

namespace bl {

// Registers the replay screen's, the ghost switch's and the "Watch replay" button's components.
void RegisterReplayComponents();

}  // namespace bl
