#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/KeyValueStore.h"
#include "engine/input/Input.h"

namespace bl {

// One drive of a level, as the engine saw it: where the level started (the clocks, the
// generator's seed, the progress store and the hand-over state) and then, frame by frame,
// the real time the frame took and the input events it applied. The simulation is
// deterministic, so feeding the frames back into a level started from the same state
// drives it again exactly. A coarse track of the car's placement rides along for the
// ghost car and the replay list, which must not have to simulate anything.
//
// File layout (docs/DESIGN.md, "Replays"): the 4 bytes "BLRP", one byte of format version,
// a varint of the body's size, then the body compressed with zlib. The body is a sequence
// of little-endian varints (signed ones zigzag-coded), length-prefixed strings and raw
// IEEE floats; see Replay.cpp, which is its one reader and writer.
struct Replay {
  static constexpr uint8_t kFormatVersion = 1;
  static constexpr int kPoseHz = 5;  // samples per second of the car's track

  struct Frame {
    double seconds = 0;  // the frame's real time, as the engine ticked it
    std::vector<InputEvent> events;
    // How a full-screen ad held the game in this frame (Engine::lastFramePause). A replay,
    // which has no ads, holds it the same way; and when the ad was up as the frame's input
    // was read, that input went to the ad: in a replay it reaches no widget.
    uint8_t pause = 0;
    bool inputToAd() const { return (pause & 1) != 0; }
  };
  struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
  };
  struct HandOver {
    std::string modeLoaded;
    bool modeChosen = false;
    int currentLevelNum = 0, currentCarNum = 0;
    bool gameLaunched = false;
    uint8_t levelSetFlags = 0;  // the five level-set flags, bit 0 first
    int chapterModeNum = 0;
  };
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0, pausedRealTime = 0;
    float timeScale = 1;
    uint64_t frameCount = 0;
  };

  // What says whether this drive can be played again here.
  std::string gameVersion;
  std::string levelFile;     // content/levels/<levelFile>
  uint64_t levelHash = 0;    // of the level file's bytes
  uint64_t sceneHash = 0;    // of the mode scene's file
  // How the level started.
  std::string mode;
  int levelIndex = 0;
  int car = 0;
  // Who drove: 0 the player, 1 the autopilot (buttons left to the player), 2 the autopilot
  // and its menu player. The autopilot is deterministic too, so it drives the replay again.
  int autopilot = 0;
  int screenWidth = 1280, screenHeight = 720;
  uint64_t seed = 1;
  Clock clock;
  HandOver handOver;
  std::vector<KeyValueStore::Entry> store;
  // The drive.
  std::vector<Frame> frames;
  std::vector<Pose> track;  // kPoseHz samples a second of game time, from the start
  // How it ended.
  bool cleared = false;
  float seconds = 0;  // game time from the start until cleared (or until the recording ended)
  int32_t coinsAfter = 0;
  std::string recordedAt;  // UTC, ISO 8601

  // Encodes the whole replay: Pack(EncodeBody()).
  std::string Encode() const;
  std::string EncodeBody() const;
  // The file around an encoded body: magic, version, size, the body deflated.
  static std::string Pack(std::string_view body);
  // Decodes `bytes`; false with a one-line `error` for a malformed, truncated, oversized or
  // foreign file (nothing of it is kept then).
  static bool Decode(std::string_view bytes, Replay& out, std::string& error);

  // Reads and decodes a file of at most kMaxFileBytes; false with a one-line `error`.
  static bool ReadFile(const std::string& path, Replay& out, std::string& error);
  // Writes atomically (a temporary file renamed over the target).
  bool WriteFile(const std::string& path, std::string& error) const;

  static constexpr size_t kMaxFileBytes = 8u << 20;
  static constexpr size_t kMaxBodyBytes = 64u << 20;
  static constexpr size_t kMaxFrames = 60u * 60u * 60u * 2u;  // two hours at 60 fps
  static constexpr size_t kMaxEventsPerFrame = 512;
  static constexpr size_t kMaxStoreEntries = 4096;
  static constexpr size_t kMaxString = 4096;
};

// This build's version, as replays record it.
const char* GameVersion();

// A window's frame time rounded to a tenth of a millisecond, the rounding carried into the
// next frame so that no time is lost: frames that can be stored in a few bits each.
double QuantizeFrameSeconds(double seconds, double& carry);

// 64-bit FNV-1a: a level file's fingerprint (not a security measure).
uint64_t HashBytes(std::string_view bytes);
// The fingerprint of a file's bytes; 0 when it cannot be read.
uint64_t HashFile(const std::string& path);

}  // namespace bl
