#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/Device.h"

namespace bl {

// The device on desktop Linux.
// - Memory: MemTotal of /proc/meminfo, or less when a limit is set (to play a small device).
// - Network: reachable over the local area when an interface other than loopback is up,
//   running and has an address (no probe: asking is instant and never blocks a frame);
//   `offline` (the --offline option) makes it unreachable whatever the machine says.
// - Vibrate: a log line.
// - Links: started with the system opener (xdg-open) as a direct child with the link as its
//   one argument; no shell ever sees the link.
class DesktopDevice final : public DeviceService {
 public:
  struct Options {
    bool offline = false;
    int memoryLimitMB = 0;  // report at most this much (--device-memory); 0: no limit
    std::string opener = "xdg-open";  // looked up on PATH
  };

  DesktopDevice();
  explicit DesktopDevice(Options options);

  int SystemMemoryMB() override;
  NetworkReachability Reachability() override;
  void Vibrate() override;
  bool OpenLink(const std::string& url) override;

  void SetOffline(bool offline) { options_.offline = offline; }
  bool offline() const { return options_.offline; }

  // MemTotal of a /proc/meminfo text in MB, or nothing when it has none.
  static std::optional<int> ParseMemTotalMB(std::string_view meminfo);

  struct Interface {
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool hasAddress = false;  // IPv4, or IPv6 other than link-local
  };
  static NetworkReachability ReachabilityOf(const std::vector<Interface>& interfaces);

 private:
  Options options_;
  std::optional<int> memoryMB_;
};

}  // namespace bl
