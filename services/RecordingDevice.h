#pragma once
#include <string>
#include <vector>

#include "services/Device.h"

namespace bl {

// For tests: takes the place of the installed device while it lives. Memory and network
// are what the test sets; vibrations, opened links and quits are recorded (a quit still
// asks the engine to quit).
//
//   RecordingDevice device;        // 2048 MB, online
//   device.memoryMB = 1024;        // a device too small for ads
//   device.SetOnline(false);
class RecordingDevice final : public DeviceService {
 public:
  RecordingDevice();
  ~RecordingDevice() override;
  RecordingDevice(const RecordingDevice&) = delete;
  RecordingDevice& operator=(const RecordingDevice&) = delete;

  int SystemMemoryMB() override { return memoryMB; }
  NetworkReachability Reachability() override { return reachability; }
  void Vibrate() override { ++vibrations; }
  bool OpenLink(const std::string& url) override {
    openedLinks.push_back(url);
    return true;
  }
  void Quit() override {
    ++quits;
    DeviceService::Quit();
  }

  void SetOnline(bool online) {
    reachability = online ? NetworkReachability::ReachableViaLocalAreaNetwork
                          : NetworkReachability::NotReachable;
  }

  int memoryMB = 2048;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int vibrations = 0;
  std::vector<std::string> openedLinks;
  int quits = 0;
};

}  // namespace bl
