#pragma once
// Running the real executable from a test, and reading the pictures it saves.
#include <stb_image.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace bl::test {

inline std::string Quote(const std::string& s) { return "'" + s + "'"; }

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct Result {
  int code = -1;
  std::string output;
};

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// One run of bayline with `args`; its output goes through `log`, which is removed after.
// Windowed runs go under Xvfb; parallel tests may race xvfb-run for a display number, so a
// run whose Xvfb did not start is tried again.
// `env` ("NAME=value ...") goes before the command.
inline Result RunGame(const std::string& args, bool window, const std::filesystem::path& log,
                      const std::string& env = "") {
  std::string cmd = "SDL_AUDIODRIVER=dummy " + env + " ";
  // The GL driver and D-Bus under it leave a few hundred bytes behind at exit; sanitized runs
  // still check every headless run for leaks.
  if (window) {
    cmd += "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
           "xvfb-run -a -s '-screen 0 1280x720x24' ";
  }
  cmd += Quote(BAYLINE_EXE) + " " + args + " >" + Quote(log.string()) + " 2>&1";
  Result r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.output = ReadFile(log);
    std::filesystem::remove(log);
    if (!window || r.output.find("Xvfb failed to start") == std::string::npos) break;
  }
  return r;
}

// A saved screenshot, as RGB rows from the top.
struct Png {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  bool Load(const std::string& path) {
    int n = 0;
    unsigned char* d = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!d) return false;
    px.assign(d, d + w * h * 3);
    stbi_image_free(d);
    return true;
  }
  // x, y from the top-left, as the picture shows.
  std::array<int, 3> At(int x, int y) const {
    const unsigned char* p = &px[static_cast<size_t>((y * w + x) * 3)];
    return {p[0], p[1], p[2]};
  }
};

#define REQUIRE_XVFB()                                                                          \
  if (!::bl::test::HaveXvfb())                                                                  \
  GTEST_SKIP() << "xvfb-run is not installed (tools/install-deps.sh installs it)"

}  // namespace bl::test
