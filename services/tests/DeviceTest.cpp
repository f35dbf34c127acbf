/*
 * Tests the device calls of the game at three levels: the link check alone, the static Device
 * calls with a recorder or nothing behind them, and the desktop device with its parsing of memory
 * and network state. The static calls go to whatever service is installed, so a test that sets one
 * relies on the fixture to take it out again. Real machine values are only compared with each
 * other or with zero; exact numbers come from sample text.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/DesktopDevice.h"
#include "services/Device.h"
#include "services/RecordingDevice.h"
#include "services/WebLink.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

bool AnyLineContains(const LogRecorder& log, std::string_view part) {
  for (auto& l : log.lines()) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetConsoleEnabled(false); }
  void TearDown() override {
    // Back to no device, the state in which the test of an empty installation has to start.
    Device::SetService(nullptr);
    Log::SetConsoleEnabled(true);
  }
};

TEST_F(DeviceTest, OnlyWellFormedHttpAndHttpsLinksPass) {
  // Accepted links include an upper-case scheme, a bracketed IPv6 host with a port, user info
  // before the host, and shell characters such as $( ) and ;, which are legal in a URI.
  for (const char* ok :
       {"http://example.com", "https://play.google.com/store/apps/details?id=a.b&hl=en",
        "HTTPS://Example.COM/a%20b#top", "https://[::1]:8080/x", "https://user@host/",
        "http://10.0.0.1:80", "https://example.com/a?b=$(id);c='d'"}) {
    EXPECT_EQ(WebLinkProblem(ok), std::nullopt) << ok;
  }
  for (const char* bad : {"",
                          "javascript:alert(1)",
                          "file:///etc/passwd",
                          "ftp://example.com",
                          "intent://scan/#Intent;scheme=zxing;end",
                          "httpx://a",
                          "-h",
                          "--help",
                          "xdg-open",
                          "example.com",
                          "https:",
                          "https:/x",
                          "https://",
                          "https://:80/",
                          "https://user@/",
                          "https://[::1/",
                          "http://exa mple.com",
                          "https://x/`id`",
                          "https://x/a\nb",
                          "https://x/\x1b[2J",
                          "https://x/%zz",
                          "https://x/%2",
                          "https://x/\xc3\xbc",
                          "https://x/\"q\"",
                          "https://x/a|b",
                          "https://x/a\\b"}) {
    // Some of these hold control or non-ASCII bytes, so a failure prints them escaped.
    EXPECT_NE(WebLinkProblem(bad), std::nullopt) << LogSafe(bad);
  }
}

TEST_F(DeviceTest, OpenURLHandsOnlyCheckedLinksToTheDevice) {
  RecordingDevice device;
  LogRecorder log;
  EXPECT_TRUE(Device::OpenURL("https://example.com/bayline"));
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  // The newline would start a second line in the log if the link were logged as it stands.
  EXPECT_FALSE(Device::OpenURL("https://x/\nDevice: forged line"));
  EXPECT_EQ(device.openedLinks, std::vector<std::string>{"https://example.com/bayline"});
  // Two lines for three calls: the link that was opened logs nothing.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0],
            "Device: not opening link \"file:///etc/passwd\": only http and https links are "
            "opened, not file");
  EXPECT_EQ(log.lines()[1].find('\n'), std::string::npos) << "a link cannot forge log lines";
}

TEST_F(DeviceTest, WithNothingInstalledTheDeviceReportsNothingAndQuitStillQuits) {
  LogRecorder log;
  EXPECT_EQ(Device::SystemMemorySizeMB(), 0);
  EXPECT_FALSE(Device::IsNetworkReachable());
  Device::Vibrate();
  // The link is well formed, so it passes the check and fails only because no device is there to
  // open it.
  EXPECT_FALSE(Device::OpenURL("https://example.com"));
  EXPECT_TRUE(AnyLineContains(log, "no browser"));

  // The engine is built before the call so that there is one to receive the quit.
  Engine engine;
  {
    RecordingDevice device;
    Device::Quit();
    // The recorder counts the call, and the engine's quit flag is set as well: a device that only
    // records does not swallow the quit.
    EXPECT_EQ(device.quits, 1);
  }
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(DeviceTest, RecordingDeviceServesWhatTheTestSets) {
  RecordingDevice device;
  device.memoryMB = 1024;
  // Offline is set first so that the later switch to online is seen as a change, whatever the
  // recorder starts with.
  device.SetOnline(false);
  EXPECT_EQ(Device::SystemMemorySizeMB(), 1024);
  EXPECT_FALSE(Device::IsNetworkReachable());
  device.SetOnline(true);
  EXPECT_TRUE(Device::IsNetworkReachable());
  Device::Vibrate();
  Device::Vibrate();
  EXPECT_EQ(device.vibrations, 2);
}

TEST_F(DeviceTest, ReadsMemTotalInMegabytes) {
  const std::string sample =
      "MemTotal:       16335540 kB\nMemFree:         1187132 kB\nMemAvailable:   9418424 kB\n";
  // The result is whole megabytes, rounded down: 16335540 / 1024 is about 15952.7 and gives 15952.
  // Tabs, a missing final newline and other keys in front are accepted; a missing key, a value
  // that is no number or a unit other than kB gives nullopt, not 0.
  const std::vector<std::pair<std::string, std::optional<int>>> cases{
      {sample, 15952},
      {"MemTotal: 1048576 kB\n", 1024},
      {"MemTotal:\t1049600 kB", 1025},
      {"MemFree: 5 kB\nMemTotal: 2048 kB\n", 2},
      {"MemFree: 5 kB\n", std::nullopt},
      {"MemTotal: lots kB\n", std::nullopt},
      {"MemTotal: 1024 MB\n", std::nullopt},
      {"", std::nullopt},
  };
  for (auto& [text, mb] : cases) EXPECT_EQ(DesktopDevice::ParseMemTotalMB(text), mb) << text;
  EXPECT_GT(DesktopDevice().SystemMemoryMB(), 0) << "this machine has memory";
  // --device-memory plays a smaller device, never a bigger one.
  const int real = DesktopDevice().SystemMemoryMB();
  DesktopDevice::Options small;
  small.memoryLimitMB = 1024;
  // min keeps the test valid on a machine with less than 1024 MB, where the limit changes nothing.
  EXPECT_EQ(DesktopDevice(small).SystemMemoryMB(), std::min(real, 1024));
  small.memoryLimitMB = real + 1000;
  EXPECT_EQ(DesktopDevice(small).SystemMemoryMB(), real);
}

TEST_F(DeviceTest, ReachableOnlyOverAnInterfaceThatIsUpWithAnAddress) {
  using I = DesktopDevice::Interface;
  // The usable interface the others are measured against: loopback differs in the third flag, down
  // in the first two, cableOut in the second and noAddress in the fourth.
  const I lan{true, true, false, true};
  const I loopback{true, true, true, true};
  const I down{false, false, false, true};
  const I cableOut{true, false, false, true};
  const I noAddress{true, true, false, false};
  using R = NetworkReachability;
  EXPECT_EQ(DesktopDevice::ReachabilityOf({}), R::NotReachable);
  // One list covers the four: if a single one of them counted, the result would not be
  // NotReachable.
  EXPECT_EQ(DesktopDevice::ReachabilityOf({loopback, down, cableOut, noAddress}), R::NotReachable);
  // One usable interface is enough, and the loopback ahead of it must not end the search.
  EXPECT_EQ(DesktopDevice::ReachabilityOf({loopback, lan}), R::ReachableViaLocalAreaNetwork);

  DesktopDevice device({.offline = true});
  EXPECT_EQ(device.Reachability(), R::NotReachable) << "--offline wins over the machine";
}

// The opener gets the link as its one argument; nothing in the link runs.
TEST_F(DeviceTest, DesktopOpenerGetsTheLinkAsOneArgumentWithoutAShell) {
  std::string tmpl = (fs::temp_directory_path() / "bayline-device-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const fs::path out = dir / "args";
  const fs::path marker = dir / "ran";
  const fs::path opener = dir / "fake-opener";
  // The script writes the number of its arguments and then each argument on a line. It writes to a
  // .tmp file and renames it, so once the args file exists it is complete.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << out.string()
                        << ".tmp\"\nmv \"" << out.string() << ".tmp\" \"" << out.string() << "\"\n";
  fs::permissions(opener, fs::perms::owner_all);

  // $IFS stands in for the space that WebLinkProblem would refuse. A shell given this text would
  // split it there and create the marker file, by the ";" or by the "$( )".
  const std::string link = "https://example.com/x;touch$IFS" + marker.string() + ";$(touch$IFS" +
                           marker.string() + ")&y='1'";
  // The link has to pass the check, or the opener would not be started and the test would show
  // nothing about it.
  ASSERT_EQ(WebLinkProblem(link), std::nullopt);
  Device::SetService(std::make_unique<DesktopDevice>(DesktopDevice::Options{.opener = opener}));
  ASSERT_TRUE(Device::OpenURL(link));

  // The opener runs as a process of its own, so its output may come after OpenURL returns. The
  // wait ends after about 5 seconds; without the file, count stays empty and the checks below
  // fail.
  for (int i = 0; i < 500 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(out);
  std::string count, arg;
  std::getline(in, count);
  std::getline(in, arg);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(arg, link);
  EXPECT_FALSE(fs::exists(marker));
  fs::remove_all(dir);
}

TEST_F(DeviceTest, AMissingOpenerIsLoggedNotFatal) {
  LogRecorder log;
  DesktopDevice device({.opener = "bayline-no-such-opener"});
  // Called on the device itself, not through Device::OpenURL, so the false comes from the failed
  // start and not from the link check.
  EXPECT_FALSE(device.OpenLink("https://example.com"));
  EXPECT_TRUE(AnyLineContains(log, "cannot start bayline-no-such-opener"));
}

}  // namespace
}  // namespace bl
