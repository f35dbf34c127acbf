#pragma once
// Running the real executable from a test, and reading the pictures it saves.
#include <fcntl.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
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
  // A run without --data-dir saves beside its log, never in the user's own folder: one game
  // per data folder, and a developer's saves are theirs.
  const std::filesystem::path home = log.string() + ".data";
  std::string cmd = "SDL_AUDIODRIVER=dummy XDG_DATA_HOME=" + Quote(home.string()) + " " + env + " ";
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
    std::filesystem::remove_all(home);
    if (!window || r.output.find("Xvfb failed to start") == std::string::npos) break;
  }
  return r;
}

// One headless run of bayline that takes its input script line by line on standard input
// (--input-script -) and answers each "FRAME dump" with the state after that frame: a
// journey reads the game as it goes and chooses its next steps from what it sees, all in
// one run. Its standard error goes to `log`.
class LiveGame {
 public:
  LiveGame(const std::string& args, const std::filesystem::path& log) : log_(log) {
    std::signal(SIGPIPE, SIG_IGN);  // a game that has ended shows as a failed write
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, in[0], 0);
    posix_spawn_file_actions_adddup2(&files, out[1], 1);
    const std::string cmd = "SDL_AUDIODRIVER=dummy exec " + Quote(BAYLINE_EXE) + " " + args +
                            " --headless --input-script - 2>" + Quote(log.string());
    const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
    if (posix_spawn(&pid_, "/bin/sh", &files, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&files);
    close(in[0]);
    close(out[1]);
    to_ = fdopen(in[1], "w");
    from_ = fdopen(out[0], "r");
  }
  ~LiveGame() { Finish(); }
  LiveGame(const LiveGame&) = delete;
  LiveGame& operator=(const LiveGame&) = delete;

  // Lines of the script, in frame order, each after the last frame dumped.
  bool Send(const std::string& lines) {
    std::istringstream in(lines);
    for (std::string line; std::getline(in, line);) last_ = std::max(last_, std::atoll(line.c_str()));
    return to_ && std::fputs(lines.c_str(), to_) >= 0 && std::fflush(to_) == 0;
  }
  // The state after `frame` (later than any frame sent before); empty when the game has ended.
  std::string StateAt(int64_t frame) {
    if (!Send(std::to_string(frame) + " dump\n") || !from_) return {};
    long long at = 0;
    size_t bytes = 0;
    if (std::fscanf(from_, "dump %lld %zu", &at, &bytes) != 2 || std::fgetc(from_) != '\n' || at != frame) return {};
    std::string state(bytes, '\0');
    if (std::fread(state.data(), 1, bytes, from_) != bytes) return {};
    return state;
  }
  // Ends the run once the script sent is played; the exit status and what the game wrote
  // to its standard error.
  Result Finish() {
    if (pid_ > 0) {
      Send(std::to_string(last_ + 2) + " quit\n");  // after a click's release
      if (to_) std::fclose(to_);
      to_ = nullptr;
      if (from_) {
        while (std::fgetc(from_) != EOF) {
        }
        std::fclose(from_);
        from_ = nullptr;
      }
      int status = 0;
      if (waitpid(pid_, &status, 0) == pid_) result_.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      result_.output = ReadFile(log_);
      std::filesystem::remove(log_);
      pid_ = -1;
    }
    return result_;
  }

 private:
  std::filesystem::path log_;
  pid_t pid_ = -1;
  std::FILE* to_ = nullptr;
  std::FILE* from_ = nullptr;
  Result result_;
  long long last_ = 0;  // the latest frame a line sent names
};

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
