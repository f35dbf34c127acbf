#pragma once

namespace bl {

// Registers the gameplay components (GameManager, GuiManager, _button, DestinationTrigger,
// ParkingScenario). Idempotent.
void RegisterGameplayComponents();

}  // namespace bl
