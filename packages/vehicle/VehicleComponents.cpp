/*
 * Enters the vehicle component types in the shared registry under their string names, after the
 * physics ones. A static flag makes later calls return at once; it is set before any registering,
 * so even a nested call would not register the types twice.
 */
#include "packages/vehicle/VehicleComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/ControlButton.h"
#include "packages/vehicle/SteeringControls.h"
#include "packages/vehicle/SteeringWheel.h"

namespace bl {

void RegisterVehicleComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPhysicsComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<CarController>("CarController");
  r.Register<ControlButton>("ControlButton");
  r.Register<SteeringWheel>("SteeringWheel");
  r.Register<SteeringControls>("SteeringControls");
  r.Register<ChaseCamera>("ChaseCamera");
  r.Register<Autopilot>("Autopilot");
  r.Register<AutopilotRoute>("AutopilotRoute");
}

}  // namespace bl
