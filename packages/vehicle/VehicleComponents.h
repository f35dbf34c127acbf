#pragma once

namespace bl {

// Registers the vehicle package's components (and the physics ones they need). Idempotent.
void RegisterVehicleComponents();

}  // namespace bl
