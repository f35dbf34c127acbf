#include "backend/web/WebDevice.h"

#include <emscripten.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "services/WebLink.h"

namespace bl {
namespace {
EM_JS(int, bl_device_memory_mb, (), {
  return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0;
});
EM_JS(int, bl_online, (), { return navigator.onLine ? 1 : 0; });
EM_JS(void, bl_vibrate, (), {
  if (navigator.vibrate) navigator.vibrate(200);
});
EM_JS(int, bl_open_link, (const char* url), {
  return window.open(UTF8ToString(url), "_blank", "noopener,noreferrer") === null ? 1 : 0;
});
}  // namespace

int WebDevice::SystemMemoryMB() {
  int mb = bl_device_memory_mb();
  if (options_.memoryLimitMB > 0) mb = mb > 0 ? std::min(mb, options_.memoryLimitMB) : options_.memoryLimitMB;
  return mb;
}

NetworkReachability WebDevice::Reachability() {
  if (options_.offline || !bl_online()) return NetworkReachability::NotReachable;
  return NetworkReachability::ReachableViaLocalAreaNetwork;
}

void WebDevice::Vibrate() { bl_vibrate(); }

bool WebDevice::OpenLink(const std::string& url) {
  // Device::OpenURL has checked the link; check again so no other caller can slip one past.
  if (auto problem = WebLinkProblem(url)) {
    Log::Format("Device: not opening link \"{}\": {}", LogSafe(url), *problem);
    return false;
  }
  // With "noopener" window.open returns null even when the tab opened.
  bl_open_link(url.c_str());
  return true;
}

}  // namespace bl
