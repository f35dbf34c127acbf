/*
 * Answers device questions from the Linux system and starts links in a child process. The parsing
 * of the memory text and the reachability decision are static functions over plain data; the
 * instance methods gather that data and pass it in. Total memory is read once and kept, while the
 * options are consulted on each call, so a change to offline shows in the next answer.
 */
#include "services/DesktopDevice.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "services/WebLink.h"

extern char** environ;

namespace bl {

DesktopDevice::DesktopDevice() : DesktopDevice(Options{}) {}
DesktopDevice::DesktopDevice(Options options) : options_(std::move(options)) {}

std::optional<int> DesktopDevice::ParseMemTotalMB(std::string_view meminfo) {
  size_t pos = 0;
  while (pos < meminfo.size()) {
    size_t end = meminfo.find('\n', pos);
    // Without a final newline the count is npos, which substr cuts to the rest of the text.
    std::string_view line = meminfo.substr(pos, end == std::string_view::npos ? end : end - pos);
    pos = end == std::string_view::npos ? meminfo.size() : end + 1;
    if (line.substr(0, 9) != "MemTotal:") continue;
    line.remove_prefix(9);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    long long kb = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
    // A missing number, one too large for long long or a negative one gives no answer, which sends
    // SystemMemoryMB to its fallback.
    if (ec != std::errc() || kb < 0) return std::nullopt;
    std::string_view unit(p, static_cast<size_t>(line.data() + line.size() - p));
    while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
    if (unit != "kB") return std::nullopt;
    // Rounds down: 2047 kB gives 1 MB, 16384000 kB gives 16000.
    long long mb = kb / 1024;
    return mb > INT32_MAX ? INT32_MAX : static_cast<int>(mb);
  }
  return std::nullopt;
}

int DesktopDevice::SystemMemoryMB() {
  if (!memoryMB_) {
    std::ifstream in("/proc/meminfo");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    memoryMB_ = ParseMemTotalMB(text);
    // Page count times page size stands in when the text has no usable total; 0 means unknown.
    if (!memoryMB_) {
      long pages = sysconf(_SC_PHYS_PAGES);
      long size = sysconf(_SC_PAGE_SIZE);
      memoryMB_ = pages > 0 && size > 0
                      ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024))
                      : 0;
    }
  }
  // Applied after caching, so the stored value stays the real one. The limit only lowers it: an
  // unknown 0 stays 0.
  if (options_.memoryLimitMB > 0) return std::min(*memoryMB_, options_.memoryLimitMB);
  return *memoryMB_;
}

NetworkReachability DesktopDevice::ReachabilityOf(const std::vector<Interface>& interfaces) {
  for (auto& i : interfaces) {
    if (i.up && i.running && !i.loopback && i.hasAddress) {
      return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
  }
  return NetworkReachability::NotReachable;
}

NetworkReachability DesktopDevice::Reachability() {
  if (options_.offline) return NetworkReachability::NotReachable;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  std::vector<Interface> found;
  // The list has an entry per address, so one interface can appear several times; a single
  // qualifying entry is enough.
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    Interface i;
    i.up = a->ifa_flags & IFF_UP;
    i.running = a->ifa_flags & IFF_RUNNING;
    i.loopback = a->ifa_flags & IFF_LOOPBACK;
    // ifa_addr can be null for an interface without an address, so it is tested before the family
    // is read.
    if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET) {
      i.hasAddress = true;
    } else if (a->ifa_addr && a->ifa_addr->sa_family == AF_INET6) {
      auto* in6 = reinterpret_cast<const sockaddr_in6*>(a->ifa_addr);
      i.hasAddress = !IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr);
    }
    found.push_back(i);
  }
  freeifaddrs(list);
  return ReachabilityOf(found);
}

void DesktopDevice::Vibrate() { Log::Write("Device: vibrate"); }

bool DesktopDevice::OpenLink(const std::string& url) {
  // Device::OpenURL has checked the link; check again so no other caller can slip one past.
  if (auto problem = WebLinkProblem(url)) {
    Log::Format("Device: not opening link \"{}\": {}", LogSafe(url), *problem);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener reads end of file at once instead of taking input from the game's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv needs writable char pointers, so both strings are copied into locals that outlive the
  // spawn call.
  std::string opener = options_.opener;
  std::string link = url;
  char* argv[] = {opener.data(), link.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    Log::Format("Device: cannot open link \"{}\": cannot start {} ({})", LogSafe(url), opener,
                std::strerror(err));
    return false;
  }
  // The opener hands over to the browser and ends; reap it so no zombie stays behind.
  std::thread([pid] {
    int status = 0;
    // A signal can interrupt the wait before the child has ended; only then is it repeated.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  // True means the opener was started; its exit status is not looked at.
  return true;
}

}  // namespace bl
