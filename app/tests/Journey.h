#pragma once
// A player's journey through the real executable: where and when to click is read from a
// headless run of the same journey, played as it is written (the game is deterministic
// with a seed and fixed steps), each step waiting for its widget to stand still on screen
// as a player's eye would; then the journey is played in a window under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/GameProcess.h"

namespace bl::test {

// A widget as a state dump shows it: pixels from the top-left.
struct Widget {
  bool found = false, active = false;
  float x = 0, y = 0, w = 0, h = 0;
  float cx() const { return x + w / 2; }
  float cy() const { return y + h / 2; }
};

inline Widget FindWidget(const std::string& dump, const std::string& path) {
  Widget out;
  auto at = dump.find("{\"path\":\"" + path + "\",");
  if (at == std::string::npos) return out;
  std::string line = dump.substr(at, dump.find('\n', at) - at);
  out.found = true;
  out.active = line.find("\"active\":true") != std::string::npos;
  auto r = line.find("\"rect\":[");
  if (r != std::string::npos)
    std::sscanf(line.c_str() + r + 8, "%f,%f,%f,%f", &out.x, &out.y, &out.w, &out.h);
  return out;
}

// Shown at full size and in the same place as before (looping pulses allowed for).
inline bool StandsStill(const Widget& a, const Widget& b) {
  return a.active && b.active && a.w > 20 && b.w > 20 && std::abs(a.cx() - b.cx()) < 4 &&
         std::abs(a.cy() - b.cy()) < 4 && std::abs(a.w - b.w) < 0.08f * b.w;
}

struct Picture : Png {
  // The share of pixels inside a widget's rectangle that pass `test`.
  double Share(const Widget& r, const std::function<bool(std::array<int, 3>)>& test) const {
    int hit = 0, all = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y) {
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x) {
        ++all;
        hit += test(At(x, y));
      }
    }
    return all ? double(hit) / all : 0.0;
  }
  std::array<double, 3> Mean(const Widget& r) const {
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(h, int(r.y + r.h)); ++y) {
      for (int x = std::max(0, int(r.x)); x < std::min(w, int(r.x + r.w)); ++x, ++n) {
        auto c = At(x, y);
        for (int k = 0; k < 3; ++k) sum[k] += c[k];
      }
    }
    for (double& s : sum) s /= std::max(n, 1);
    return sum;
  }
  size_t Colours() const {
    std::set<int> colours;
    for (size_t i = 0; i + 2 < px.size(); i += 3 * 97)
      colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    return colours.size();
  }
};

inline bool Green(std::array<int, 3> c) { return c[1] > c[0] + 30 && c[1] > c[2] + 30; }
inline bool Yellow(std::array<int, 3> c) { return c[0] > 180 && c[1] > 150 && c[2] < 120; }

// A journey in a temporary folder, kept when the test fails. Its script is played headless
// as it is written, in one run that is asked for the state wherever a step needs to look.
class Journey : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bayline-journey-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    if (probe_) {
      Result r = probe_->Finish();
      EXPECT_EQ(r.code, 0) << "the headless run of the journey: " << r.output << "\n" << script_.str();
      probe_.reset();
    }
    if (HasFailure()) {
      std::fprintf(stderr, "kept %s\n", dir_.c_str());
    } else {
      std::filesystem::remove_all(dir_);
    }
  }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  // The options of every run of the journey, with its data folder.
  virtual std::string Common(const std::string& data) const = 0;

  // Lines of the script, in frame order and after the last frame looked at.
  void Append(const std::string& lines) {
    script_ << lines;
    if (probe_) probe_->Send(lines);
  }
  // A click at the middle of the widget.
  void Click(int64_t frame, const Widget& w) {
    Append(std::to_string(frame) + " click " + std::to_string(std::lround(w.cx())) + " " +
         std::to_string(std::lround(w.cy())) + "\n");
  }

  // The state after `frame`, as the script so far plays it.
  std::string StateAt(int64_t frame) {
    if (!probe_) {
      std::filesystem::remove_all(In("probe-data"));
      probe_ = std::make_unique<LiveGame>(Common("probe-data"), In("probe.log"));
      probe_->Send(script_.str());
    }
    std::string state = probe_->StateAt(frame);
    EXPECT_FALSE(state.empty()) << "the headless run ended before frame " << frame << ": "
                                << probe_->Finish().output;
    return state;
  }

  // Looks every few frames, from `from` for at most `within` frames, for `path` standing
  // still on screen in a dump that holds `gate`. Gives the frame of the first such dump (0
  // if none), the widget and the dump.
  int64_t WaitFor(int64_t from, int64_t within, const std::string& path, const std::string& gate,
                  Widget& out, std::string& outDump) {
    constexpr int64_t kEvery = 15;
    Widget before[2];
    for (int64_t f = from + kEvery; f <= from + within; f += kEvery) {
      std::string dump = StateAt(f);
      if (dump.empty()) break;
      Widget now = FindWidget(dump, path);
      if (dump.find(gate) == std::string::npos) now = Widget{};
      if (StandsStill(before[0], before[1]) && StandsStill(before[1], now)) {
        out = now;
        outDump = dump;
        return f;
      }
      before[0] = before[1];
      before[1] = now;
    }
    ADD_FAILURE() << "'" << path << "' did not settle on screen between frames " << from << " and "
                  << from + within << "\n"
                  << script_.str();
    return 0;
  }

  std::filesystem::path dir_;
  std::ostringstream script_;
  std::unique_ptr<LiveGame> probe_;  // the headless run, once a step has looked
};

}  // namespace bl::test
