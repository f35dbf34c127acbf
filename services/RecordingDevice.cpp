/*
 * Puts the recorder in the device slot and removes it on destruction.
 */
#include "services/RecordingDevice.h"

#include "services/DeviceSlot.h"

namespace bl {

RecordingDevice::RecordingDevice() { TheDeviceSlot().Push(this); }
RecordingDevice::~RecordingDevice() { TheDeviceSlot().Remove(this); }

}  // namespace bl
