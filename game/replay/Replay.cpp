/*
 * Turns a recorded drive into a compact file and back. Encode writes the fields into a body and
 * Pack compresses it behind a short header; Decode undoes both, checking sizes and ranges as it
 * goes. Writer and Reader are mirror images, and the order of calls in EncodeBody and Decode is
 * the format itself, so the two must change together. WriteFile and ReadFile add the disk, while
 * QuantizeFrameSeconds prepares frame times that pack into few bytes.
 */
#include "game/replay/Replay.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/scene/SceneLoader.h"

namespace bl {
namespace {

constexpr char kMagic[4] = {'B', 'L', 'R', 'P'};

// Appends values to a byte string, without padding or type marks, so the reader has to ask for the
// same kinds in the same order.
class Writer {
 public:
  // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
  // 0x02, and values below 128 take one byte.
  void U(uint64_t v) {
    while (v >= 0x80) {
      out_.push_back(static_cast<char>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    out_.push_back(static_cast<char>(v));
  }
  // Folds the sign into the lowest bit, so that small negatives stay short as well: 0, -1, 1, -2
  // become 0, 1, 2, 3.
  void S(int64_t v) { U((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
  void F(float f) { Raw32(std::bit_cast<uint32_t>(f)); }
  void D(double d) {
    uint64_t b = std::bit_cast<uint64_t>(d);
    Raw32(static_cast<uint32_t>(b));
    Raw32(static_cast<uint32_t>(b >> 32));
  }
  void Str(std::string_view s) {
    U(s.size());
    out_.append(s);
  }
  // Lowest byte first whatever the machine's own byte order, so files move between platforms.
  void Raw32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  }
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Every read is bounded; the first failure sticks and everything after it reads zero.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool atEnd() const { return at_ == in_.size(); }
  void Fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
  }

  uint64_t U() {
    uint64_t v = 0;
    // Shifts run from 0 to 63, so at most ten bytes are taken; if the tenth still announces
    // another, the number is refused.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= in_.size()) {
        Fail("it ends in the middle of a value");
        return 0;
      }
      auto b = static_cast<uint8_t>(in_[at_++]);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail("a number is longer than 64 bits");
    return 0;
  }
  int64_t S() {
    uint64_t u = U();
    // Undoes Writer::S: for an odd u the second operand is all ones, which flips the bits, so 5
    // gives 2 and then -3.
    return static_cast<int64_t>((u >> 1) ^ (~(u & 1) + 1));
  }
  // A count or size no larger than `max`.
  uint64_t Count(uint64_t max, const char* what) {
    uint64_t v = U();
    if (v > max) {
      Fail(fmt::format("{} {} is beyond its limit of {}", what, v, max));
      // Callers size loops and buffers by this result, so a refused count comes back as zero.
      return 0;
    }
    return v;
  }
  int Int(const char* what) {
    int64_t v = S();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
      Fail(fmt::format("{} {} is beyond 32 bits", what, v));
      return 0;
    }
    return static_cast<int>(v);
  }
  uint32_t Raw32() {
    // at_ never passes the end, so this unsigned subtraction cannot wrap.
    if (in_.size() - at_ < 4) {
      Fail("it ends in the middle of a value");
      at_ = in_.size();
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in_[at_++])) << (8 * i);
    return v;
  }
  float F(const char* what) {
    float f = std::bit_cast<float>(Raw32());
    // Any 32 bits make a float, so NaN and the infinities are sorted out here and the range checks
    // in Decode needn't consider them.
    if (!std::isfinite(f)) Fail(fmt::format("{} is not a finite number", what));
    return ok() ? f : 0.f;
  }
  double D(const char* what) {
    // The low half comes first, as Writer::D puts it.
    uint64_t lo = Raw32();
    uint64_t hi = Raw32();
    double d = std::bit_cast<double>(lo | (hi << 32));
    if (!std::isfinite(d)) Fail(fmt::format("{} is not a finite number", what));
    return ok() ? d : 0.0;
  }
  std::string Str(const char* what) {
    uint64_t n = Count(Replay::kMaxString, what);
    if (!ok()) return {};
    if (in_.size() - at_ < n) {
      Fail("it ends in the middle of a text");
      at_ = in_.size();
      return {};
    }
    std::string s(in_.substr(at_, n));
    at_ += n;
    return s;
  }
  bool Bool(const char* what) {
    uint64_t v = U();
    if (v > 1) Fail(fmt::format("{} is {}, not 0 or 1", what, v));
    return v == 1;
  }

 private:
  std::string_view in_;
  size_t at_ = 0;
  std::string error_;
};

// Higher kinds are refused on reading, so a kind added after Quit in the enum needs this constant
// moved with it.
constexpr uint8_t kLastEventType = static_cast<uint8_t>(InputEvent::Type::Quit);
constexpr uint8_t kKeyCount = static_cast<uint8_t>(Key::Count);

// Stores only the fields that the kind uses. ReadEvent has the same cases and must take the fields
// in the same order.
void WriteEvent(Writer& w, const InputEvent& e) {
  w.U(static_cast<uint8_t>(e.type));
  using T = InputEvent::Type;
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp:
      w.U(static_cast<uint8_t>(e.key));
      break;
    case T::Tilt:
      w.F(e.tilt.x);
      w.F(e.tilt.y);
      w.F(e.tilt.z);
      break;
    case T::Quit:
      break;
    default:  // pointers and touches
      w.S(e.finger);
      w.F(e.position.x);
      w.F(e.position.y);
      break;
  }
}

InputEvent ReadEvent(Reader& r) {
  using T = InputEvent::Type;
  uint64_t type = r.U();
  if (type > kLastEventType) {
    r.Fail(fmt::format("an input event of unknown kind {}", type));
    return {T::Quit};
  }
  InputEvent e{static_cast<T>(type)};
  switch (e.type) {
    case T::KeyDown:
    case T::KeyUp: {
      uint64_t key = r.U();
      // Zero is refused along with numbers from Key::Count up, so a decoded key event names a key
      // inside the enum.
      if (key == 0 || key >= kKeyCount) r.Fail(fmt::format("a key event names unknown key {}", key));
      e.key = static_cast<Key>(r.ok() ? key : 0);
      break;
    }
    case T::Tilt:
      // Braces guarantee that the reads run from left to right, x then y then z. Function-call
      // arguments carry no such guarantee.
      e.tilt = {r.F("a tilt"), r.F("a tilt"), r.F("a tilt")};
      break;
    case T::Quit:
      break;
    default:
      e.finger = r.Int("a finger id");
      e.position = {r.F("a pointer position"), r.F("a pointer position")};
      break;
  }
  return e;
}

// The car's track: positions in centimetres and rotations in 1/32767 steps.
constexpr float kCm = 100.f;
// A window's frame times are kept to a tenth of a millisecond (QuantizeFrameSeconds).
constexpr double kTick = 1e-4;
constexpr float kQ = 32767.f;

}  // namespace

std::string Replay::Encode() const { return Pack(EncodeBody()); }

// The result holds no field names or tags. Moving, adding or retyping a field changes the layout,
// and kFormatVersion is what lets Decode turn away files of another layout.
std::string Replay::EncodeBody() const {
  Writer w;
  w.Str(gameVersion);
  w.Str(levelFile);
  w.U(levelHash);
  w.U(sceneHash);
  w.Str(mode);
  w.S(levelIndex);
  w.S(car);
  w.U(static_cast<uint64_t>(autopilot));
  w.S(screenWidth);
  w.S(screenHeight);
  w.U(seed);
  // The clocks go in as exact bits, so a replay can start from the very same times.
  w.D(clock.time);
  w.D(clock.unscaledTime);
  w.D(clock.fixedTime);
  w.D(clock.accumulator);
  w.D(clock.pausedRealTime);
  w.F(clock.timeScale);
  w.U(clock.frameCount);
  w.Str(handOver.modeLoaded);
  w.U(handOver.modeChosen ? 1 : 0);
  w.S(handOver.currentLevelNum);
  w.S(handOver.currentCarNum);
  w.U(handOver.gameLaunched ? 1 : 0);
  w.U(handOver.levelSetFlags);
  w.S(handOver.chapterModeNum);
  w.U(store.size());
  for (const KeyValueStore::Entry& e : store) {
    w.Str(e.key);
    // The kind comes before the value because the reader needs it to choose between a text and a
    // number.
    w.U(e.isString ? 1 : 0);
    if (e.isString) w.Str(e.stringValue);
    else w.S(e.intValue);
  }
  w.U(frames.size());
  // Each frame's time: 0 = as the frame before; 1 = whole ticks of kTick, against the
  // frame before; 2 = the exact bits; plus 4 times the frame's pause stages.
  double last = 1.0 / 60.0;
  for (const Frame& f : frames) {
    double ticks = f.seconds / kTick;
    // Three bits of pause sit above the two bits of the time's kind: kind 1 with pause 3 gives 1 +
    // 12 = 13.
    const uint64_t held = static_cast<uint64_t>(f.pause & 7) << 2;
    if (f.seconds == last) {
      // Ticks are used only if multiplying them back gives the identical double, so this form
      // loses nothing; other times fall through to the exact bits.
      w.U(0 | held);
    } else if (ticks >= 0 && ticks <= 1 / kTick && std::round(ticks) * kTick == f.seconds) {
      w.U(1 | held);
      // Written as the difference in ticks. The starting 1/60 s rounds to 167, so a first frame of
      // 170 ticks is stored as 3.
      w.S(static_cast<int64_t>(std::round(ticks)) - static_cast<int64_t>(std::round(last / kTick)));
    } else {
      w.U(2 | held);
      w.D(f.seconds);
    }
    last = f.seconds;
    w.U(f.events.size());
    for (const InputEvent& e : f.events) WriteEvent(w, e);
  }
  // Each sample against the straight line through the two before it: a car moving smoothly
  // costs a byte or so a number.
  w.U(track.size());
  std::array<std::array<int64_t, 7>, 2> back{};
  for (const Pose& p : track) {
    const glm::vec4 q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
    std::array<int64_t, 7> v{};
    for (int k = 0; k < 3; ++k) v[k] = std::llround(p.position[k] * kCm);
    for (int k = 0; k < 4; ++k) v[3 + k] = std::llround(q[k] * kQ);
    // back[1] is the sample before and back[0] the one before that, both zero at the start.
    // Positions of 100, 110 and 120 cm are written as 100, -90 and 0.
    for (int k = 0; k < 7; ++k) w.S(v[k] - 2 * back[1][k] + back[0][k]);
    back = {back[1], v};
  }
  w.U(cleared ? 1 : 0);
  w.F(seconds);
  w.S(coinsAfter);
  w.Str(recordedAt);
  return std::move(w.bytes());
}

// Lays out the magic, one version byte, the unpacked size and then the zlib stream. An empty
// result means that zlib failed.
std::string Replay::Pack(std::string_view body) {
  // Starts as zlib's worst-case size; compress2 overwrites it with the size really used, to which
  // the buffer is then cut.
  uLongf packedSize = compressBound(body.size());
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(body.data()),
                body.size(), Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);
  Writer head;
  head.bytes().append(kMagic, 4);
  head.bytes().push_back(static_cast<char>(kFormatVersion));
  head.U(body.size());
  head.bytes() += packed;
  return std::move(head.bytes());
}

// Reads into a local Replay and moves it to `out` only at the end, so a refused file leaves `out`
// as it was.
bool Replay::Decode(std::string_view bytes, Replay& out, std::string& error) {
  if (bytes.size() < 5 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    error = "not a Bayline replay (it does not start with \"BLRP\")";
    return false;
  }
  auto version = static_cast<uint8_t>(bytes[4]);
  if (version != kFormatVersion) {
    error = fmt::format("replay format {} is not the format this game reads ({})", version, kFormatVersion);
    return false;
  }
  Reader head(bytes.substr(5));
  // Limited before the body is allocated, so a false size in the header cannot claim more memory
  // than kMaxBodyBytes.
  uint64_t bodySize = head.Count(kMaxBodyBytes, "the unpacked size");
  if (!head.ok()) {
    error = "replay header: " + head.error();
    return false;
  }
  // What is left after the size's varint.
  size_t sizeLen = 1;
  // Counts the bytes the size took up. For 300 one shift leaves 2, so sizeLen is 2 and the stream
  // starts at byte 5 + 2 = 7.
  for (uint64_t v = bodySize; v >= 0x80; v >>= 7) ++sizeLen;
  std::string_view packed = bytes.substr(5 + sizeLen);
  std::string body(bodySize, '\0');
  uLongf got = bodySize;
  uLong used = packed.size();
  // zlib reports the bytes written in `got` and the bytes read in `used`. Both must match exactly,
  // which also refuses extra bytes after the stream.
  if (bodySize == 0 || uncompress2(reinterpret_cast<Bytef*>(body.data()), &got, reinterpret_cast<const Bytef*>(packed.data()),
                                   &used) != Z_OK || got != bodySize || used != packed.size()) {
    error = "the replay's data is damaged (it does not unpack to its stated size)";
    return false;
  }

  Reader r(body);
  Replay rp;
  rp.gameVersion = r.Str("the game version");
  rp.levelFile = r.Str("the level file");
  rp.levelHash = r.U();
  rp.sceneHash = r.U();
  rp.mode = r.Str("the mode");
  rp.levelIndex = r.Int("the level");
  rp.car = r.Int("the car");
  rp.autopilot = static_cast<int>(r.Count(2, "the driver"));
  rp.screenWidth = r.Int("the screen width");
  rp.screenHeight = r.Int("the screen height");
  if (r.ok() && (rp.screenWidth < 1 || rp.screenWidth > 16384 || rp.screenHeight < 1 || rp.screenHeight > 16384)) {
    r.Fail(fmt::format("the screen size {}x{} is outside 1-16384", rp.screenWidth, rp.screenHeight));
  }
  if (r.ok() && (rp.levelIndex < 0 || rp.car < 0)) r.Fail("the level or the car is negative");
  rp.seed = r.U();
  rp.clock.time = r.D("the game time");
  rp.clock.unscaledTime = r.D("the real time");
  rp.clock.fixedTime = r.D("the physics time");
  rp.clock.accumulator = r.D("the physics remainder");
  rp.clock.pausedRealTime = r.D("the paused time");
  rp.clock.timeScale = r.F("the time scale");
  rp.clock.frameCount = r.U();
  // Time paused is part of the real time, so it can't exceed it.
  if (r.ok() && (rp.clock.time < 0 || rp.clock.unscaledTime < 0 || rp.clock.fixedTime < 0 ||
                 rp.clock.accumulator < 0 || rp.clock.accumulator > 1 || rp.clock.pausedRealTime < 0 ||
                 rp.clock.pausedRealTime > rp.clock.unscaledTime || rp.clock.timeScale < 0 ||
                 rp.clock.timeScale > 100)) {
    r.Fail("the clocks at the start are out of range");
  }
  rp.handOver.modeLoaded = r.Str("the chosen mode");
  rp.handOver.modeChosen = r.Bool("the mode-chosen flag");
  rp.handOver.currentLevelNum = r.Int("the chosen level");
  rp.handOver.currentCarNum = r.Int("the chosen car");
  rp.handOver.gameLaunched = r.Bool("the launched flag");
  // 31 is five bits set, so flags beyond the fifth are refused.
  rp.handOver.levelSetFlags = static_cast<uint8_t>(r.Count(31, "the level-set flags"));
  rp.handOver.chapterModeNum = r.Int("the chapter");
  uint64_t entries = r.Count(kMaxStoreEntries, "the number of saved values");
  for (uint64_t i = 0; r.ok() && i < entries; ++i) {
    KeyValueStore::Entry e;
    e.key = r.Str("a saved key");
    e.isString = r.Bool("a saved value's kind");
    if (e.isString) e.stringValue = r.Str("a saved text");
    else e.intValue = r.Int("a saved number");
    rp.store.push_back(std::move(e));
  }
  uint64_t frames = r.Count(kMaxFrames, "the number of frames");
  // A frame takes at least two bytes: the count cannot be larger than the data.
  if (r.ok() && frames > body.size()) r.Fail(fmt::format("the number of frames {} is more than the data holds", frames));
  // Reserved only after both limits have passed, since the count comes from the file.
  if (r.ok()) rp.frames.reserve(frames);
  double last = 1.0 / 60.0;
  for (uint64_t i = 0; r.ok() && i < frames; ++i) {
    Frame f;
    const uint64_t code = r.U();
    f.pause = static_cast<uint8_t>((code >> 2) & 7);
    // The two low bits give the kind and the next three the pause, so valid codes end at 31;
    // anything above goes to the default case with kind 3.
    switch (code > 31 ? 3 : code & 3) {
      case 0: f.seconds = last; break;
      // Makes the same rounding and multiplication as EncodeBody, starting from the same 1/60 s,
      // which is why the double comes back bit for bit.
      case 1: f.seconds = static_cast<double>(static_cast<int64_t>(std::round(last / kTick)) + r.S()) * kTick; break;
      case 2: f.seconds = r.D("a frame's time"); break;
      default: r.Fail(fmt::format("frame {} has a time of unknown kind", i + 1));
    }
    if (r.ok() && !(f.seconds >= 0 && f.seconds <= 1.0)) {
      r.Fail(fmt::format("frame {} lasts {} s, outside 0-1 s", i + 1, f.seconds));
    }
    last = f.seconds;
    uint64_t n = r.Count(kMaxEventsPerFrame, "the events of a frame");
    for (uint64_t k = 0; r.ok() && k < n; ++k) f.events.push_back(ReadEvent(r));
    rp.frames.push_back(std::move(f));
  }
  uint64_t poses = r.Count(kMaxFrames, "the number of track samples");
  if (r.ok() && poses > body.size()) r.Fail("the track has more samples than the data holds");
  std::array<std::array<int64_t, 7>, 2> back{};  // position then rotation, two samples back
  for (uint64_t i = 0; r.ok() && i < poses; ++i) {
    std::array<int64_t, 7> v{};
    for (int k = 0; k < 7; ++k) {
      const int64_t step = r.S();
      if (step > (int64_t{1} << 40) || step < -(int64_t{1} << 40)) {  // kept from overflowing the sum
        r.Fail(fmt::format("track sample {} is out of range", i + 1));
        break;
      }
      // Carries the line through the last two samples one step on and adds the stored correction:
      // after 100 and 110, a step of 0 gives 120.
      v[k] = 2 * back[1][k] - back[0][k] + step;
      // Far beyond any level (10 km), and a rotation's parts within 1: within the range that
      // floats carry back to the same whole numbers, so a file reads back as it was written.
      if (std::abs(v[k]) > (k < 3 ? 1'000'000 : 40000)) r.Fail(fmt::format("track sample {} is out of range", i + 1));
    }
    if (!r.ok()) break;
    Pose p;
    p.position = glm::vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])) / kCm;
    glm::vec4 q = glm::vec4(static_cast<float>(v[3]), static_cast<float>(v[4]), static_cast<float>(v[5]), static_cast<float>(v[6])) / kQ;
    float len = glm::length(q);
    // Rounded unit rotations pass easily; the wide band is there to refuse values such as all
    // zeros, which describe no rotation.
    if (!(len > 0.5f && len < 1.5f)) r.Fail(fmt::format("track sample {} holds no rotation", i + 1));
    // The constructor takes w first, whereas the file keeps it last.
    p.rotation = glm::quat(q.w, q.x, q.y, q.z);  // as stored (within 1/32767 of unit length)
    rp.track.push_back(p);
    back = {back[1], v};
  }
  rp.cleared = r.Bool("the cleared flag");
  rp.seconds = r.F("the length");
  rp.coinsAfter = r.Int("the coins");
  rp.recordedAt = r.Str("the recording time");
  // Bytes left over mean that the body doesn't follow this layout, even if each field read so far
  // looked plausible.
  if (r.ok() && !r.atEnd()) r.Fail("there is data after its end");
  if (!r.ok()) {
    error = "replay: " + r.error();
    return false;
  }
  out = std::move(rp);
  return true;
}

bool Replay::ReadFile(const std::string& path, Replay& out, std::string& error) {
  // The content reader's checks: a regular file (a FIFO is refused, not waited on), bounded.
  std::string bytes;
  if (!SceneLoader::ReadText(path, bytes, error, kMaxFileBytes)) return false;
  std::string why;
  if (!Decode(bytes, out, why)) {
    error = fmt::format("{}: {}", path, why);
    return false;
  }
  return true;
}

// Writes beside the target and renames over it at the end, so a failed write leaves an existing
// replay untouched.
bool Replay::WriteFile(const std::string& path, std::string& error) const {
  std::string bytes = Encode();
  if (bytes.empty()) {
    error = "the replay could not be packed";
    return false;
  }
  std::string tmp = path + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Pushes out buffered bytes first, so that an error such as a full disk shows in the stream's
    // state tested next.
    f.flush();
    if (!f) {
      error = fmt::format("{}: cannot be written", tmp);
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  // The block above has closed the stream by now, so the file is complete before it takes the
  // final name.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    error = fmt::format("{}: {}", path, ec.message());
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

const char* GameVersion() { return BAYLINE_VERSION; }

double QuantizeFrameSeconds(double seconds, double& carry) {
  double want = seconds + carry;
  // A negative sum gives a frame of zero length, and the shortfall stays in `carry`.
  double ticks = std::max(0.0, std::round(want / kTick));
  double q = ticks * kTick;
  carry = want - q;
  return q;
}

uint64_t HashBytes(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (char c : bytes) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    h ^= static_cast<uint8_t>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Zero stands for a file that couldn't be read, so two unreadable files compare as equal.
uint64_t HashFile(const std::string& path) {
  std::string bytes, error;
  return SceneLoader::ReadText(path, bytes, error) ? HashBytes(bytes) : 0;
}

}  // namespace bl
