#pragma once
#include "services/Device.h"

namespace bl {

// The device in a browser: memory from navigator.deviceMemory (a rough figure in GB that
// browsers give, or unknown), the network from navigator.onLine, vibration through
// navigator.vibrate where there is one, and links opened in a new tab with no opener.
class WebDevice final : public DeviceService {
 public:
  struct Options {
    bool offline = false;   // --offline
    int memoryLimitMB = 0;  // --device-memory; 0: no limit
  };
  explicit WebDevice(Options options) : options_(options) {}

  int SystemMemoryMB() override;
  NetworkReachability Reachability() override;
  void Vibrate() override;
  bool OpenLink(const std::string& url) override;

 private:
  Options options_;
};

}  // namespace bl
