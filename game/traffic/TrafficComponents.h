#pragma once

namespace bl {

// Registers the road-rule and traffic components (lights, zones, walkers, traffic cars,
// checkpoint routes). Idempotent.
void RegisterTrafficComponents();

}  // namespace bl
