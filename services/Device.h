#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace bl {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// The device the game runs on. Called on the main thread.
class DeviceService {
 public:
  virtual ~DeviceService() = default;
  // Installed memory in MB; 0 when unknown.
  virtual int SystemMemoryMB() = 0;
  virtual NetworkReachability Reachability() = 0;
  virtual void Vibrate() = 0;
  // Hands a link to the system's browser. Device::OpenURL calls this only with a checked
  // http or https link. False when it could not be handed over.
  virtual bool OpenLink(const std::string& url) = 0;
  // Ends the game after this frame; by default asks the running engine.
  virtual void Quit();
  // Whether the device can tell how it is tilted (phones); steering by tilt needs it.
  virtual bool HasTiltSensor() { return false; }
};

// The service when none is installed: a device that reports nothing and opens nothing, so
// headless runs never depend on the machine they run on.
class NullDevice final : public DeviceService {
 public:
  int SystemMemoryMB() override { return 0; }
  NetworkReachability Reachability() override { return NetworkReachability::NotReachable; }
  void Vibrate() override {}
  bool OpenLink(const std::string& url) override;
};

// What game code calls.
struct Device {
  static int SystemMemorySizeMB();
  static NetworkReachability InternetReachability();
  // A carrier-data or a local-area connection.
  static bool IsNetworkReachable();
  static void Vibrate();
  // Opens an http or https link in the browser. Any other link (another scheme, spaces,
  // control characters, no host) is refused with a log line. False when nothing opened.
  static bool OpenURL(std::string_view url);
  static void Quit();
  static bool HasTiltSensor() { return service().HasTiltSensor(); }

  // The app installs its backend here; nullptr goes back to NullDevice.
  static void SetService(std::unique_ptr<DeviceService> service);
  static DeviceService& service();
};

}  // namespace bl
