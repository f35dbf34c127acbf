/*
 * Passes the static device calls to the service the shared slot selects, and holds the default
 * behaviour services inherit. Links are the exception to plain forwarding: OpenURL rejects a bad
 * one before any service sees it, so a recording double receives checked links too.
 */
#include "services/Device.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/DeviceSlot.h"
#include "services/WebLink.h"

namespace bl {

DeviceSlot& TheDeviceSlot() {
  static DeviceSlot slot;
  return slot;
}

void DeviceService::Quit() {
  // Without a running engine there is nothing to end, and the call does nothing.
  if (Engine::HasCurrent()) Engine::Current().Quit();
}

bool NullDevice::OpenLink(const std::string& url) {
  Log::Format("Device: no browser on this device; not opening {}", LogSafe(url));
  return false;
}

int Device::SystemMemorySizeMB() { return service().SystemMemoryMB(); }

NetworkReachability Device::InternetReachability() { return service().Reachability(); }

bool Device::IsNetworkReachable() {
  return InternetReachability() != NetworkReachability::NotReachable;
}

void Device::Vibrate() { service().Vibrate(); }

bool Device::OpenURL(std::string_view url) {
  if (auto problem = WebLinkProblem(url)) {
    Log::Format("Device: not opening link \"{}\": {}", LogSafe(url), *problem);
    return false;
  }
  // The view need not end in a null character, so the service gets an owned string.
  return service().OpenLink(std::string(url));
}

void Device::Quit() { service().Quit(); }

void Device::SetService(std::unique_ptr<DeviceService> s) { TheDeviceSlot().Install(std::move(s)); }

DeviceService& Device::service() { return TheDeviceSlot().get(); }

}  // namespace bl
