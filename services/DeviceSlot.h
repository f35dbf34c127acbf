/*
 * Gives the device facade and its recording double one shared slot.
 */
#pragma once
#include "services/Device.h"
#include "services/ServiceSlot.h"

namespace bl {

using DeviceSlot = ServiceSlot<DeviceService, NullDevice>;
DeviceSlot& TheDeviceSlot();

}  // namespace bl
