#pragma once

namespace bl {

// Registers the level props (gateOpen, StartElevator, CarChildMaker, BarrierTimer,
// SetReverseLightsPosition, rotate, AngleCatcher, newanglechecker, LightEmission).
// Idempotent.
void RegisterPropsComponents();

}  // namespace bl
