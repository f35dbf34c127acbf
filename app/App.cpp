#include "app/App.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/AutoQuality.h"
#include "app/ContentCheck.h"
#include "app/DataDir.h"
#include "app/FrameLimiter.h"
#include "app/GameLaunch.h"
#include "app/IdleMenuRate.h"
#include "app/InputScript.h"
#include "app/InstanceLock.h"
#include "app/LevelReloader.h"
#include "app/LoadErrorNotice.h"
#include "app/MemoryTrim.h"
#include "app/Options.h"
#include "app/PrefsTool.h"
#include "app/RendererThreads.h"
#include "app/ReplayViewer.h"
#include "app/StateDump.h"
#include "backend/audio/SdlAudioBackend.h"
#include "backend/input/SdlInput.h"
#include "backend/store/SqliteStore.h"
#include "backend/video/FrameBuilder.h"
#include "backend/video/GLRenderer.h"
#include "backend/video/Screenshot.h"
#include "backend/video/Window.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/UserSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/MessageCatalogue.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/gameplay/GuiManager.h"
#include "game/modules/GameModules.h"
#include "game/replay/ReplayLibrary.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRequest.h"
#include "packages/vehicle/CarController.h"
#include "services/AdSdk.h"
#include "services/Analytics.h"
#include "services/DesktopDevice.h"
#include "services/JsonLinesAnalytics.h"
#include "services/SimulatedAdNetwork.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "backend/web/SyncedStore.h"
#include "backend/web/WebDevice.h"
#endif

namespace bl {
namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFixedFrame = 1.0 / 60.0;
constexpr int kRunning = -1;  // Run's result while the browser drives the frames
constexpr const char* kMenuScene = "Menu";  // where a failed load in a window goes back to
std::atomic<bool> gStop{false};

// Runs as a signal handler, so it only sets an atomic flag. Done looks at the flag between frames,
// which lets the run finish its frame and leave through Shutdown.
void OnSignal(int) { gStop = true; }

double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Called before the engine is made, so the component types are known by the time StartScene loads
// a scene.
void RegisterEverything() {
  RegisterGameModules();
  ComponentRegistry::Get().Register<LevelReloader>("LevelReloader");
}

// The content folder: $BAYLINE_CONTENT_DIR (which the engine reads); an installed game's,
// beside its executable (games/../share/games/bayline/content); the build tree's, compiled
// in; and last the one under the prefix the game was built to be installed to.
void FindContent(Engine& engine) {
  if (std::getenv("BAYLINE_CONTENT_DIR")) return;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  std::vector<fs::path> places;
  if (!ec) {
    const fs::path prefix = exe.parent_path().parent_path();
    places = {exe.parent_path() / "content", prefix / "share/games/bayline/content", prefix / "share/bayline/content"};
  }
  places.push_back(engine.contentDir());
#ifdef BAYLINE_INSTALLED_CONTENT
  places.push_back(BAYLINE_INSTALLED_CONTENT);
#endif
  for (const fs::path& p : places) {
    if (fs::exists(p / "build.json", ec)) {
      engine.SetContentDir(p.string());
      return;
    }
  }
}

// The code is an exit status: 0 for success, 1 when content does not load, 2 for a mistake on the
// command line. The error text is set only with a nonzero code.
struct StartResult {
  int code = 0;
  std::string error;
};

// --scene NAME: a scene of the build list, or a file under content/scenes (fixtures).
StartResult OpenFirstScene(Engine& engine, const std::string& scene) {
  SceneManager& scenes = engine.scenes();
  if (scene.empty()) {
    if (scenes.sceneCountInBuildSettings() == 0) return {1, "the content has no scenes (content/build.json)"};
    if (!scenes.LoadScene(0)) return {1, scenes.lastError()};
    return {};
  }
  // The name is checked before it becomes part of a file path further down, so that step can rely
  // on CheckContentName having accepted it.
  if (std::string bad = CheckContentName(scene); !bad.empty()) {
    return {2, OneLine(fmt::format("--scene takes a name under content/scenes: {}", bad))};
  }
  // The build list comes first: a listed scene is loaded by name even when a file of the same name
  // lies under content/scenes.
  if (scenes.BuildIndexOf(scene) >= 0) {
    if (!scenes.LoadScene(scene)) return {1, scenes.lastError()};
    return {};
  }
  std::string file = engine.contentDir() + "/scenes/" + scene + ".json";
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    std::string known;
    // The separator goes in front of each name but the first, giving "A, B" for two scenes.
    for (const auto& s : scenes.buildList()) known += (known.empty() ? "" : ", ") + s;
    return {2, fmt::format("--scene: no scene named '{}' (scenes: {})", scene, known.empty() ? "none" : known)};
  }
  if (!scenes.LoadSceneFile(file, scene)) return {1, scenes.lastError()};
  return {};
}

// The field must include its colon, as in "VmRSS:", because the number is read right behind it.
// From "VmRSS:   5120 kB", atol skips the blanks and stops at the unit, giving 5120. Without the
// file or the field the result is 0.
long MemoryKb(const char* field) {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

// `bayline [--data-dir DIR] prefs ...`; `error` is set for a --data-dir without a value.
bool IsPrefsCommand(const std::vector<std::string>& args, std::vector<std::string>& rest, std::string& dataDir,
                    std::string& error) {
  // Takes a --data-dir at `i` (and its value); false when args[i] is something else.
  auto dataDirAt = [&](size_t& i) {
    // The index is taken by reference because the two-word form also uses up the next argument;
    // the caller's loop then goes on behind the value.
    const std::string& a = args[i];
    if (a == "--data-dir" && i + 1 < args.size()) {
      dataDir = args[++i];
    } else if (a.rfind("--data-dir=", 0) == 0) {
      // 11 is the length of "--data-dir=", so "--data-dir=/tmp/s" gives "/tmp/s". When the option
      // is repeated the last value counts.
      dataDir = a.substr(11);
    } else {
      return false;
    }
    // An empty value must not quietly mean the default folder.
    if (dataDir.empty() && error.empty()) error = "--data-dir needs a non-empty value";
    return true;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    if (dataDirAt(i)) continue;
    // Only --data-dir may stand before the word prefs. Anything else there makes this an ordinary
    // game command line, and the caller must then ignore what was put in the output parameters.
    if (args[i] != "prefs") return false;
    for (size_t j = i + 1; j < args.size(); ++j) {
      // From "--data-dir D prefs a b" the tool gets just a and b, with D in dataDir; the option is
      // lifted out wherever it stands.
      if (!dataDirAt(j)) rest.push_back(args[j]);
    }
    return true;
  }
  return false;
}

// A stage that was not reached stays at 0. The scene time is written by the worker in RunWindowed
// and read after the join.
struct Timeline {  // ms from the start of the process's main
  double scene = 0, window = 0, renderer = 0, ready = 0;
};

struct RunStats {
  int64_t frames = 0;
  int64_t drawn = 0;
  double tickMs = 0.0, maxTickMs = 0.0;
  // Negative means that no frame has been drawn yet; RunWindowed uses this to recognise the first
  // drawn frame.
  double firstFrameMs = -1.0;
  double drawnMs = 0.0;  // wall time of drawn frames after the first
  // The divisor for drawnMs. It is kept apart from drawn because the first drawn frame is left out
  // of the timing.
  int64_t drawnTimed = 0;
  std::vector<float> frameMs;  // wall time of every frame after the first, sleep excluded
  // One full frame and one that drew a quarter add up to 1.25, which PrintStats turns into 62.5 %
  // over two drawn frames.
  double drawnShare = 0.0;     // sum over drawn frames of the part of the screen drawn
  int maxTriangles = 0, lastTriangles = 0, lastDrawCalls = 0;
};

class Game {
 public:
  Game(Options o, LaunchOptions launch) : opt_(std::move(o)), launch_(std::move(launch)) {}

  int Run(Clock::time_point started) {
    started_ = started;
    if (opt_.inputScript == "-") {
      stream_ = std::make_unique<InputScriptStream>(stdin);
    } else if (!opt_.inputScript.empty()) {
      std::string err;
      if (!InputScript::Load(opt_.inputScript, script_, err)) return Fail(2, "--input-script: " + err);
    }
    uint64_t seed = opt_.seed ? *opt_.seed : std::random_device{}();
    engine_ = std::make_unique<Engine>(EngineConfig{seed});
    engine_->scenes().SetFailureListener([this](const SceneManager::LoadFailure& f) { OnLoadFailed(f); });
    FindContent(*engine_);
    RegisterEverything();  // after the content is found: the car models are read from it
    seed_ = seed;
    if (std::string err; !CheckLaunchOptions(launch_, err)) {
      std::fprintf(stderr, "bayline: %s (see bayline --help)\n", err.c_str());
      Shutdown();
      return 2;
    }
    if (!opt_.replay.empty()) {
      if (int code = OpenReplay(); code) {
        Shutdown();
        return code;
      }
    } else if (int code = SetUpServices(seed); code) {
      Shutdown();
      return code;
    }

    int code = opt_.headless ? RunHeadless() : RunWindowed();
    if (code == kRunning) return code;  // the browser's frames run the game from here
    return End(code);
  }

  // What the page's queries read (bayline_status and the others below).
  Engine* engine() const { return engine_.get(); }
  int64_t frames() const { return stats_.frames; }
  int64_t drawn() const { return stats_.drawn; }

 private:
  // The run's exit code once the loop has stopped, and everything shut down.
  int End(int code) {
    if (code == 0 && !scriptError_.empty()) code = Fail(2, "--input-script: " + scriptError_);
    if (code == 0 && !loadFailure_.empty()) code = Fail(1, loadFailure_);
    if (code == 0 && atWritten_ < opt_.screenshotsAt.size() + opt_.dumpsAt.size()) {
      code = Fail(1, fmt::format("the run ended at frame {}, before frame {} that a --screenshot-at or --dump-state-at asks for",
                                 stats_.frames, opt_.lastAtFrame()));
    }
    if (code == 0 && launch_.exitOnCleared) code = AutoplayDirector::exitCode();
    if (code == 0 && replaying_) code = ReplayOutcome();
    if (code == 0 && !opt_.dumpState.empty()) {
      std::ofstream f(opt_.dumpState);
      f << DumpState(*engine_);
      if (!f) code = Fail(1, "cannot write " + opt_.dumpState);
    }
    if (opt_.stats) PrintStats();
    Shutdown();
    return code;
  }

  // The saves, the replays, analytics, the device and the ad network of a played game.
  // The saves (one game per data folder), the settings, the replays, analytics, the device
  // and the ad network of a played game; an exit code when another game holds the folder.
  int SetUpServices(uint64_t seed) {
    DataDir dir = ResolveDataDir(opt_.dataDir);
    if (dir.ok() && !lockTried_ && lock_.Acquire(dir.path) == InstanceLock::Outcome::Busy) {
      const std::string who = lock_.holder() > 0 ? fmt::format(" (process {})", lock_.holder()) : "";
      std::fprintf(stderr,
                   "bayline: Bayline is already running with the data folder %s%s; close it first, "
                   "or give this one another folder with --data-dir\n",
                   dir.path.c_str(), who.c_str());
      return 1;
    }
    lockTried_ = true;  // held for the whole run, across replays watched from the game
#ifdef __EMSCRIPTEN__
    // The data folder lives in IndexedDB: each write is copied there.
    engine_->SetStore(std::make_unique<SyncedStore>(SqliteStore::OpenInDataDir(dir.readablePath())));
#else
    engine_->SetStore(SqliteStore::OpenInDataDir(dir.readablePath()));
#endif
    UserSettings::LoadFromStore();
    ApplySharedSettings(true);
    library_ = std::make_unique<ReplayLibrary>(dir.ok() ? dir.path : std::string());
    ReplayLibrary::Install(library_.get());
    recorder_ = &engine_->Extension<ReplayRecorder>();
    recorder_->SetAutopilot(launch_.autoplay ? 2 : launch_.autodrive ? 1 : 0);
    recorder_->SetSink([this](const Replay& r) { library_->Add(r); });
    recorder_->SetBestSource([this](const std::string& mode, int level) { return library_->Best(mode, level); });
    recorder_->Install();
    Analytics::SetService(JsonLinesAnalytics::InDataDir(dir.ok() ? dir.path : std::string()));
#ifdef __EMSCRIPTEN__
    // No threads in the page: the ad network raises its events on the main thread.
    Device::SetService(std::make_unique<WebDevice>(WebDevice::Options{opt_.offline, opt_.deviceMemoryMB}));
    const auto raising = SimulatedAdNetwork::Raising::MainThread;
#else
    DesktopDevice::Options device;
    device.offline = opt_.offline;
    device.memoryLimitMB = opt_.deviceMemoryMB;
    Device::SetService(std::make_unique<DesktopDevice>(device));
    const auto raising = SimulatedAdNetwork::Raising::OwnThread;
#endif
    // Seeded from the run's seed, so a replay sees the same ads at the same frames.
    if (const AdNetworkProfile* ads = AdNetworkProfile::Find(opt_.ads)) {
      AdSdk::SetService(std::make_unique<SimulatedAdNetwork>(*ads, seed, std::make_unique<HouseAdPresenter>(), raising));
    }
    if (opt_.stats) std::fprintf(stderr, "bayline: seed %llu\n", static_cast<unsigned long long>(seed));
    return 0;
  }

  // --replay FILE: read and checked before anything is set up; the level then starts from
  // the replay's own state, with no ads, no analytics and nothing saved.
  int OpenReplay() {
    DataDir dir = ResolveDataDir(opt_.dataDir);  // only for K, which keeps a copy there
    library_ = std::make_unique<ReplayLibrary>(dir.ok() ? dir.path : std::string());
    std::string err;
    if (!Replay::ReadFile(opt_.replay, replay_, err)) return Fail(2, "--replay: " + err);
    if (std::string differs = ReplayPlayer::Check(replay_, engine_->contentDir()); !differs.empty()) {
      return Fail(2, "--replay: " + opt_.replay + " cannot be played here: " + differs);
    }
    replaying_ = true;
    // The window shows the drive at the size it was driven at: its layout and clicks need it.
    opt_.width = std::max(320, replay_.screenWidth);
    opt_.height = std::max(180, replay_.screenHeight);
    return 0;
  }

  // Leaves the game for a replay the player asked to watch (ReplayRequest); the game's own
  // state is all saved already, and the player comes back to the menu afterwards.
  void WatchFromGame(ReplayRequest::What what) {
    Replay r;
    std::string err;
    if (auto* path = std::get_if<std::string>(&what)) {
      if (!Replay::ReadFile(*path, r, err)) {
        LoadErrorNotice::Show("That replay cannot be played: " + err);
        return;
      }
    } else {
      r = std::move(std::get<Replay>(what));
    }
    if (std::string differs = ReplayPlayer::Check(r, engine_->contentDir()); !differs.empty()) {
      LoadErrorNotice::Show("That replay cannot be played here: " + differs);
      return;
    }
    if (recorder_) recorder_->Finish();
    recorder_ = nullptr;
    const std::string content = engine_->contentDir();
    DropEngine();
    // A replay plays with no ads, no analytics and no device of its own.
    AdSdk::SetService(nullptr);
    Analytics::SetService(nullptr);
    Device::SetService(nullptr);
    replay_ = std::move(r);
    replaying_ = watchingFromGame_ = true;
    engine_ = std::make_unique<Engine>(EngineConfig{replay_.seed});
    engine_->SetContentDir(content);
    if (StartResult start = StartReplay(); start.code) {
      Log::Format("replay: {}", start.error);
      BackToGame(content);
      return;
    }
    AttachEngine();
  }

  // After a replay watched from the game: the game again, in its menu.
  void BackToGame(std::string content) {  // a copy: the engine that holds it goes
    DropEngine();
    replaying_ = watchingFromGame_ = false;
    player_ = ReplayPlayer{};
    engine_ = std::make_unique<Engine>(EngineConfig{seed_});
    engine_->scenes().SetFailureListener([this](const SceneManager::LoadFailure& f) { OnLoadFailed(f); });
    engine_->SetContentDir(content);
    SetUpServices(seed_);
    Resize();
    if (StartResult r = OpenFirstScene(*engine_, kMenuScene); r.code) {
      if (loadFailure_.empty()) loadFailure_ = r.error;
    }
    LevelReloader::Install();
    AttachEngine();
  }

  void DropEngine() {
    if (auto* mixer = engine_->FindExtension<AudioMixer>()) mixer->SetBackend(nullptr);
    engine_->SetRenderer(nullptr);
    engine_.reset();
  }

  void AttachEngine() {
    engine_->SetRenderer(renderer_.get());
    if (audio_) engine_->Extension<AudioMixer>().SetBackend(audio_.get());
    renderer_->Invalidate();
  }

  StartResult StartReplay() {
    std::string err;
    if (replay_.autopilot) {
      LaunchOptions autopilot;
      autopilot.autoplay = replay_.autopilot == 2;
      autopilot.autodrive = replay_.autopilot == 1;
      ApplyLaunch(autopilot, *engine_, err);
    }
    if (!player_.Begin(*engine_, replay_, err, [this] { ReplaySettings(); })) return {1, err};
    return {};
  }

  // The settings the drive was driven with (its saved values hold them): the controls and
  // keys it was steered by, its language and text size.
  void ReplaySettings() {
    UserSettings::LoadFromStore();
    ApplySharedSettings(true);
  }

  // The engine a replay is played again on, made anew to go back in it.
  std::unique_ptr<Engine> MakeReplayEngine() {
    auto engine = std::make_unique<Engine>(EngineConfig{replay_.seed});
    engine->SetContentDir(engine_ ? engine_->contentDir() : std::string());
    return engine;
  }

  // A headless replay exits 0 when it ends as its recording did.
  int ReplayOutcome() {
    if (!player_.done()) return 0;  // stopped early by --frames or --seconds
    GuiManager* gui = GuiManager::instance.get();
    const bool cleared = gui && gui->levelCleared();
    const int32_t coins = engine_->store().GetInt("coins");
    std::fprintf(stderr, "bayline: replay of \"%s\" level %d: %zu frames, %s, %d coins\n", replay_.mode.c_str(),
                 replay_.levelIndex + 1, player_.frameCount(), cleared ? "cleared" : "not cleared", coins);
    if (cleared != replay_.cleared || coins != replay_.coinsAfter) {
      return Fail(1, fmt::format("the replay ended otherwise than its drive did ({}, {} coins)",
                                 replay_.cleared ? "cleared" : "not cleared", replay_.coinsAfter));
    }
    return 0;
  }

  // Hands the code back so that a caller can report and return in one statement. OneLine is
  // applied to the reason before it is printed.
  int Fail(int code, const std::string& why) {
    std::fprintf(stderr, "bayline: %s\n", OneLine(why).c_str());
    return code;
  }

  // The first scene: a mode scene chosen on the command line, --scene, or the build list's
  // first; then the autoplay director if asked for.
  StartResult StartScene() {
    std::string err;
    if (launch_.mode.empty()) {
      if (StartResult r = OpenFirstScene(*engine_, opt_.scene); r.code) return r;
    }
    if (!ApplyLaunch(launch_, *engine_, err)) return {1, err};
    LevelReloader::Install();  // F5, in a window and in scripted runs alike
    return {};
  }

  // A load that fails once the game runs (the game's own loads: the splash's, a level's):
  // headless, the run stops and exits 1; in a window the player sees why and is taken
  // back to the menu, or, when the menu itself will not load, the run exits 1 once the
  // window is closed.
  void OnLoadFailed(const SceneManager::LoadFailure& f) {
    std::string message = fmt::format("scene '{}' could not be loaded: {}", f.scene, f.error);
    if (opt_.headless) {
      if (loadFailure_.empty()) loadFailure_ = message;
      return;
    }
    SceneManager& scenes = engine_->scenes();
    const bool toMenu = f.scene != kMenuScene && scenes.BuildIndexOf(kMenuScene) >= 0;
    if (toMenu) message += "; back to the menu";
    Log::Write(message);
    LoadErrorNotice::Show(message);
    if (toMenu) {
      scenes.LoadScene(kMenuScene);
    } else if (loadFailure_.empty()) {
      loadFailure_ = message;
    }
  }

  bool Done(double elapsed) const {
    if (gStop || engine_->quitRequested() || !scriptError_.empty()) return true;
    if (opt_.headless && !loadFailure_.empty()) return true;
    if (replaying_ && opt_.headless && player_.done() && opt_.frames == 0 && opt_.seconds == 0) return true;
    // --frames and --seconds end the run; a frame asked for beyond is said after it.
    if (opt_.frames > 0) return stats_.frames >= opt_.frames;
    if (opt_.seconds > 0) return elapsed + 1e-9 >= opt_.seconds;
    if (opt_.lastAtFrame() > 0) return stats_.frames >= opt_.lastAtFrame();
    return !opt_.screenshot.empty() && stats_.frames >= 1;  // a screenshot alone: the first frame
  }

  void Tick(double dt) {
    auto t0 = Clock::now();
    engine_->Tick(dt);
    if (recorder_) recorder_->AfterFrame(dt);
    double ms = Ms(t0, Clock::now());
    stats_.tickMs += ms;
    stats_.maxTickMs = std::max(stats_.maxTickMs, ms);
    ++stats_.frames;
    for (const Options::AtFrame& d : opt_.dumpsAt) {
      if (d.frame != stats_.frames) continue;
      std::ofstream f(d.file);
      f << DumpState(*engine_);
      if (f) ++atWritten_;
      else Fail(1, "cannot write " + d.file);
    }
    for (const ScriptStep& s : steps_) {
      if (s.action != ScriptStep::Action::Dump) continue;
      const std::string state = DumpState(*engine_);
      std::fprintf(stdout, "dump %lld %zu\n", static_cast<long long>(stats_.frames), state.size());
      std::fwrite(state.data(), 1, state.size(), stdout);
      std::fflush(stdout);
    }
  }

  // The script's steps of the frame about to be played (a streamed script is read up to it).
  const std::vector<ScriptStep>& StepsOf(int64_t frame) {
    if (!stream_) {
      steps_ = script_.At(frame);
    } else if (std::string err; stream_->ReadThrough(frame, err)) {
      steps_ = stream_->At(frame);
    } else {
      steps_.clear();
      if (scriptError_.empty()) scriptError_ = err;
    }
    return steps_;
  }

  int RunHeadless() {
    Screen::SetSize(opt_.width, opt_.height);
    HeadlessRenderer::Install(*engine_);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (StartResult r = replaying_ ? StartReplay() : StartScene(); r.code) return Fail(r.code, r.error);
    double elapsed = 0.0;
    while (!Done(elapsed)) {
      double dt = kFixedFrame;
      const Replay::Frame* f = replaying_ ? player_.Next() : nullptr;
      if (replaying_ && !f) break;
      if (f) dt = f->seconds;
      for (const ScriptStep& s : StepsOf(stats_.frames + 1)) PushEngineEvent(s);
      if (!scriptError_.empty()) break;
      ApplySharedSettings();
      if (f) {
        ReplayPlayer::Feed(*engine_, *f, [this](double s) { Tick(s); });
      } else {
        Tick(dt);
      }
      elapsed += dt;
    }
    return 0;
  }

  void PushEngineEvent(const ScriptStep& s) {
    using A = ScriptStep::Action;
    using T = InputEvent::Type;
    glm::vec2 p(s.position.x, static_cast<float>(Screen::height()) - s.position.y);
    InputEvent e{T::Quit};
    switch (s.action) {
      case A::Down: e = {T::PointerDown, Key::None, 0, p}; break;
      case A::Move: e = {T::PointerMove, Key::None, 0, p}; break;
      case A::Up: e = {T::PointerUp, Key::None, 0, p}; break;
      case A::KeyDown: e = {T::KeyDown, s.key}; break;
      case A::KeyUp: e = {T::KeyUp, s.key}; break;
      case A::Quit: break;
      case A::Dump: return;  // written after the frame
    }
    engine_->input().Push(e);
  }

  // In a window the script goes in as SDL events, through the same path as a real mouse.
  void PushSdlEvent(const ScriptStep& s) {
    using A = ScriptStep::Action;
    SDL_Event e{};
    float px = s.position.x / window_.pixelScaleX(), py = s.position.y / window_.pixelScaleY();
    Uint32 id = SDL_GetWindowID(window_.handle());
    switch (s.action) {
      case A::Down:
      case A::Up:
        e.type = s.action == A::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = s.action == A::Down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<int>(px);
        e.button.y = static_cast<int>(py);
        break;
      case A::Move:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = static_cast<int>(px);
        e.motion.y = static_cast<int>(py);
        break;
      case A::KeyDown:
      case A::KeyUp:
        e.type = s.action == A::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = s.action == A::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = static_cast<SDL_Scancode>(SdlInput::ScancodeForKey(s.key));
        break;
      case A::Quit:
        e.type = SDL_QUIT;
        break;
      case A::Dump:
        return;  // written after the frame
    }
    SDL_PushEvent(&e);
  }

  int OpenWindowed() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a finger: we say so ourselves
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) return Fail(1, std::string("SDL: ") + SDL_GetError());
    sdlStarted_ = true;
    // The scene is built, its pictures made and the faces read on a worker while the window
    // opens (which takes the display server and the GL driver a good 100 ms). Nothing on
    // this thread touches the engine or the log until the worker is joined.
    Screen::SetSize(opt_.width, opt_.height);
    rendererThreads_ = RendererThreads::Apply();  // before the worker below starts
    StartResult start;
    GLRenderer::Typefaces faces;
    auto build = [&] {
      start = replaying_ ? StartReplay() : StartScene();
      timeline_.scene = Ms(started_, Clock::now());
      if (start.code == 0) TextureLibrary::Prefetch(FrameBuilder::SceneTextureNames());
      faces = GLRenderer::LoadTypefaces();
    };
#ifdef BAYLINE_NO_THREADS
    build();
#else
    std::jthread builder(build);
#endif
    Window::Options w;
    w.width = opt_.width;
    w.height = opt_.height;
    const UserSettings& chosen = UserSettings::Current();
    w.fullscreen = opt_.fullscreen || chosen.fullscreen;
    w.vsync = !opt_.noVsync && chosen.vsync;
    const bool opened = window_.Open(w);
    timeline_.window = Ms(started_, Clock::now());
#ifndef BAYLINE_NO_THREADS
    builder.join();
#endif
    if (start.code) return Fail(start.code, start.error);
    if (!opened) return Fail(1, window_.error() + " (use --headless to run without a window)");
    renderer_ = std::make_unique<GLRenderer>();
    std::string err;
    if (!renderer_->Init(err, std::move(faces))) return Fail(1, "OpenGL: " + err);
    timeline_.renderer = Ms(started_, Clock::now());
    renderer_->SetSkipUnchanged(!opt_.redraw);
    engine_->SetRenderer(renderer_.get());
    Resize();
    if (opt_.stats) std::fprintf(stderr, "bayline: %s\n", rendererThreads_.Describe().c_str());
    if (opt_.stats) std::fprintf(stderr, "bayline: %s, %dx%d\n", window_.rendererName().c_str(),
                                 window_.drawableWidth(), window_.drawableHeight());
    limiter_ = std::make_unique<FrameLimiter>(FrameCap());
    applied_ = UserSettings::Current();
    appliedRevision_ = UserSettings::revision();
    ApplyQuality(true);
    last_ = Clock::now();
    elapsed_ = 0.0;
    everyFrame_ = !opt_.screenshot.empty() && opt_.frames == 0;
    return 0;
  }

  int RunWindowed() {
    if (int code = OpenWindowed()) return code;
#ifdef __EMSCRIPTEN__
    // The browser's animation frames drive the loop (or --fps frames a second); nothing blocks.
    emscripten_set_main_loop_arg(&Game::BrowserFrame, this, opt_.fps > 0 && opt_.fps != 60 ? opt_.fps : 0, 0);
    return kRunning;
#else
    while (!Done(elapsed_)) {
      if (!Frame()) break;
      if (paced_) limiter_->Wait();
      // Nothing to see: a few frames a second keep the game and its sound going.
      if (!visible_) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return CloseWindowed();
#endif
  }

#ifdef __EMSCRIPTEN__
  static void BrowserFrame(void* self) {
    auto* game = static_cast<Game*>(self);
    const int64_t drawn = game->stats_.drawn;
    if (!game->Done(game->elapsed_) && game->Frame()) {
      // The page learns when each scene is first on screen (its loading card, the benchmark).
      const SceneInfo scene = game->engine_->scenes().GetActiveScene();
      if (game->stats_.drawn > drawn && scene.handle != game->shownScene_) {
        game->shownScene_ = scene.handle;
        EM_ASM({ if (Module.baylineSceneDrawn) Module.baylineSceneDrawn(UTF8ToString($0)); }, scene.name.c_str());
      }
      // Between frames: the sounds still to be made, one at a time, as threads would.
      if (game->audio_) game->audio_->MakeQueuedClip();
      return;
    }
    emscripten_cancel_main_loop();
    const int code = game->End(game->CloseWindowed());
    EM_ASM({ if (Module.baylineExit) Module.baylineExit($0); }, code);
  }
#endif

  // One frame in a window: events, update, drawing, presenting. False: the run stops here.
  bool Frame() {
    Clock::time_point frameStart = Clock::now();
    for (const ScriptStep& s : StepsOf(stats_.frames + 1)) PushSdlEvent(s);
    if (!scriptError_.empty()) return false;
    SdlInput::Actions actions;
    SDL_Event e;
    // A replay's engine gets the recorded input; the player's keys steer the viewer.
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_DROPFILE) {  // a replay file dropped on the window is watched
        if (e.drop.file) ReplayRequest::WatchFile(e.drop.file);
        SDL_free(e.drop.file);
        continue;
      }
      if (IsPlayerInput(e.type)) idle_.Input(Clock::now());
      input_.Handle(e, replaying_ ? viewerInput_ : engine_->input(), actions);
    }
    RestInIdleMenu(*limiter_);
    if (actions.toggleFullscreen) {
      window_.ToggleFullscreen();
      actions.resized = true;
      // F11 is the full-screen setting too: the screen shows it and the next start keeps it.
      UserSettings s = UserSettings::Current();
      s.fullscreen = window_.fullscreen();
      UserSettings::Apply(s);
      applied_.fullscreen = s.fullscreen;
    }
    if (actions.visible) SetVisible(*actions.visible);
    if (actions.focused) SetFocused(*actions.focused);
    ApplySharedSettings();
    if (UserSettings::revision() != appliedRevision_) {
      if (ApplyWindowSettings(*limiter_)) actions.resized = true;
    }
    if (actions.resized) Resize();
    if (actions.exposed) renderer_->Invalidate();

    Clock::time_point now = Clock::now();
    double dt = opt_.fixedStep || stats_.frames == 0 ? kFixedFrame : std::chrono::duration<double>(now - last_).count();
    // Tenths of a millisecond, so that a recorded drive stores its frame times in a few bits.
    if (!opt_.fixedStep && stats_.frames > 0) dt = QuantizeFrameSeconds(dt, frameCarry_);
    last_ = now;
    const int64_t frame = stats_.frames + 1;
    const bool shootAt = std::any_of(opt_.screenshotsAt.begin(), opt_.screenshotsAt.end(),
                                     [frame](const Options::AtFrame& a) { return a.frame == frame; });
    const bool capture = shootAt || (!opt_.screenshot.empty() && (everyFrame_ || frame == opt_.frames));
    if (capture && (shootAt || !everyFrame_)) renderer_->Invalidate();
    paced_ = capture || frame == 1 || frame % opt_.drawEvery == 0;  // a frame left out is nothing to pace
    renderer_->SetDrawNext(paced_);
    if (replaying_) {
      if (!ViewReplayFrame()) return false;
    } else {
      Tick(dt);
    }
    if (std::optional<ReplayRequest::What> watch = ReplayRequest::Take()) {
      if (!replaying_) WatchFromGame(std::move(*watch));
    }
    elapsed_ += dt;
    const RenderStats& rs = renderer_->stats();
    if (rs.drawn) {
      if (capture) renderer_->ReadPixels(shotW_, shotH_, shot_);
      busyBeforePresent_ = Ms(frameStart, Clock::now());
      for (const Options::AtFrame& a : opt_.screenshotsAt) {
        if (a.frame != frame) continue;
        if (WritePng(a.file, shotW_, shotH_, shot_)) ++atWritten_;
        else Fail(1, "cannot write " + a.file);
      }
      window_.Present();
      ++stats_.drawn;
      stats_.lastTriangles = rs.triangles;
      stats_.drawnShare += static_cast<double>(rs.drawnPixels) /
                           std::max<double>(1.0, static_cast<double>(window_.drawableWidth()) * window_.drawableHeight());
      stats_.lastDrawCalls = rs.drawCalls;
      stats_.maxTriangles = std::max(stats_.maxTriangles, rs.triangles);
      if (stats_.firstFrameMs < 0) {
        stats_.firstFrameMs = Ms(started_, Clock::now());
        OpenSoundAndGamepads();
      } else {
        const double busy = Ms(frameStart, Clock::now());
        stats_.drawnMs += busy;  // events, tick, drawing and presenting
        ++stats_.drawnTimed;
        const double interval = lastDrawnStart_ == Clock::time_point{} ? busy : Ms(lastDrawnStart_, frameStart);
        // Waiting for the display is not work: with vsync only the work counts.
        FeedAutoQuality(window_.vsync() ? busyBeforePresent_ : busy, interval, limiter_->period() * 1000.0);
      }
      lastDrawnStart_ = frameStart;
    }
    if (opt_.stats && stats_.frames > 1) stats_.frameMs.push_back(static_cast<float>(Ms(frameStart, Clock::now())));
    trim_.AfterFrame(engine_->scenes().GetActiveScene().handle);
    return true;
  }

  int CloseWindowed() {
    if (!opt_.screenshot.empty()) {
      if (shot_.empty()) return Fail(1, "no frame was drawn to take the screenshot of");
      if (!WritePng(opt_.screenshot, shotW_, shotH_, shot_)) return Fail(1, "cannot write " + opt_.screenshot);
    }
    return 0;
  }

  // One shown frame of a replay: the viewer's keys, then as many recorded frames as its speed
  // asks for, drawn once from the viewer's camera. The level's own camera is put back after
  // drawing, so watching from elsewhere never changes the drive.
  bool ViewReplayFrame() {
    viewerInput_.BeginFrame();
    ReplayViewer::Command c = viewer_.Read(viewerInput_);
    if (c.quit) {
      if (!watchingFromGame_) return false;
      BackToGame(engine_->contentDir());
      return true;
    }
    if (c.keep) {
      std::string written, err;
      keptAs_ = library_ && library_->Keep(replay_, written, err) ? "kept as " + written : "not kept: " + err;
    }
    engine_->SetRenderer(nullptr);
    const size_t perSecond = 60;
    if (c.restart || c.seekBy) {
      if (auto* mixer = engine_->FindExtension<AudioMixer>()) mixer->SetBackend(nullptr);
      long target = c.restart ? 0 : static_cast<long>(player_.frame()) + static_cast<long>(*c.seekBy * perSecond);
      std::string err;
      if (!player_.Seek(engine_, static_cast<size_t>(std::max(0L, target)), [this] { return MakeReplayEngine(); }, err,
                        [this] { ReplaySettings(); })) {
        engine_->SetRenderer(renderer_.get());
        return Fail(1, err) == 0;
      }
      if (audio_) engine_->Extension<AudioMixer>().SetBackend(audio_.get());
      renderer_->Invalidate();
    }
    for (int i = viewer_.FramesThisFrame(); i > 0; --i) {
      const Replay::Frame* f = player_.Next();
      if (!f) break;
      ReplayPlayer::Feed(*engine_, *f, [this](double s) { Tick(s); });
    }
    engine_->SetRenderer(renderer_.get());
    Camera* cam = Camera::main();
    GameObject* car = engine_->world().FindWithTag("Player");
    if (cam && car) {
      Transform& t = cam->gameObject()->transform();
      const glm::vec3 p = t.position();
      const glm::quat q = t.rotation();
      if (viewer_.PlaceCamera(t, car->transform().position())) renderer_->Invalidate();
      renderer_->Render(engine_->world());
      t.SetPositionAndRotation(p, q);
    } else {
      renderer_->Render(engine_->world());
    }
    std::string title = viewer_.Title(player_.playedSeconds(), player_.totalSeconds(), player_.done());
    if (!keptAs_.empty()) title += "  " + keptAs_;
    SDL_SetWindowTitle(window_.handle(), title.c_str());
    return true;
  }

  // After the first frame is on screen: a sound device can take tens of milliseconds to open
  // and the clips are made then. What the first frame started plays from where it is now.
  void OpenSoundAndGamepads() {
    if (!opt_.mute) {
#ifdef BAYLINE_NO_THREADS
      audio_ = std::make_unique<SdlAudioBackend>(false);
#else
      audio_ = std::make_unique<SdlAudioBackend>();
#endif
      if (audio_->Open()) {
        audio_->Prepare(engine_->contentDir() + "/audio/clips.json");
        engine_->Extension<AudioMixer>().SetBackend(audio_.get());
      }
    }
    input_.OpenGamepads();
    timeline_.ready = Ms(started_, Clock::now());
  }

  // Input from the player (not the window's own events): what wakes an idle menu.
  static bool IsPlayerInput(Uint32 type) {
    switch (type) {
      case SDL_KEYDOWN: case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEMOTION: case SDL_MOUSEWHEEL:
      case SDL_FINGERDOWN: case SDL_FINGERMOTION: case SDL_CONTROLLERBUTTONDOWN: case SDL_CONTROLLERAXISMOTION:
        return true;
      default:
        return false;
    }
  }

  void RestInIdleMenu(FrameLimiter& limiter) {
    bool changed = false;
    const int cap = idle_.Cap(Clock::now(), !replaying_ && engine_->scenes().GetActiveScene().name == kMenuScene,
                              FrameCap(), changed);
    if (changed) limiter = FrameLimiter(cap);
  }

  int FrameCap() const {
    if (opt_.fps > 0) return opt_.fps;
    return UserSettings::Current().frameCapFps(window_.isOpen() ? window_.displayHz() : 60);
  }

  // What applies headless as in a window: the language and the volumes.
  // `force`: a new engine (after a replay) takes them whatever their revision.
  void ApplySharedSettings(bool force = false) {
    if (!force && UserSettings::revision() == sharedRevision_) return;
    sharedRevision_ = UserSettings::revision();
    const UserSettings& s = UserSettings::Current();
    MessageCatalogue::Activate(engine_->contentDir(), s.language);
    engine_->Extension<AudioMixer>().SetGroupVolumes(static_cast<float>(s.musicVolume) / 100.f,
                                                     static_cast<float>(s.effectsVolume) / 100.f);
  }

  // The window's own settings, changed on the settings screen; true when its size changed.
  bool ApplyWindowSettings(FrameLimiter& limiter) {
    const UserSettings& s = UserSettings::Current();
    appliedRevision_ = UserSettings::revision();
    bool resized = false;
    if (s.fullscreen != applied_.fullscreen) {
      window_.SetFullscreen(s.fullscreen);
      resized = true;
    }
    if (s.vsync != applied_.vsync && !opt_.noVsync) window_.SetVsync(s.vsync);
    if (s.frameCap != applied_.frameCap) limiter = FrameLimiter(FrameCap());
    if (s.quality != applied_.quality) ApplyQuality(true);
    applied_ = s;
    if (!s.muteInBackground && audioPaused_) PauseSound(false);
    return resized;
  }

  // --quality wins for the run; else the player's choice. Auto starts in the middle.
  UserSettings::Quality ChosenQuality() const {
    if (opt_.quality == "low") return UserSettings::Quality::Low;
    if (opt_.quality == "medium") return UserSettings::Quality::Medium;
    if (opt_.quality == "high") return UserSettings::Quality::High;
    if (opt_.quality == "auto") return UserSettings::Quality::Auto;
    return UserSettings::Current().quality;
  }

  void ApplyQuality(bool restartAuto) {
    const UserSettings::Quality q = ChosenQuality();
    if (q == UserSettings::Quality::Auto) {
      if (restartAuto || !auto_) auto_ = std::make_unique<AutoQuality>();
      SetLevel(auto_->level());
    } else {
      auto_.reset();
      SetLevel(static_cast<int>(q));
    }
  }

  void SetLevel(int level) {
    if (level == level_) return;
    if (opt_.stats && level_ >= 0) {
      std::fprintf(stderr, "bayline: graphics quality %s at frame %lld\n", kLevelNames[level],
                   static_cast<long long>(stats_.frames));
    }
    level_ = level;
    renderer_->SetQuality(GLRenderer::QualityFor(level));
  }

  void FeedAutoQuality(double busyMs, double intervalMs, double budgetMs) {
    if (!auto_ || !visible_) return;
    SetLevel(auto_->Feed(busyMs, intervalMs, budgetMs));
  }

  void SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    renderer_->SetSuspended(!visible);
    lastDrawnStart_ = {};
  }

  // Away from the window: the sound goes quiet (unless the player keeps it) and a level in
  // play pauses, to be resumed by the player, as the pause button would.
  void SetFocused(bool focused) {
    const bool mute = UserSettings::Current().muteInBackground;
    if (!focused) {
      if (mute) PauseSound(true);
      // A run that plays itself (the autopilot, an input script) is nobody's to resume.
      if (!launch_.autoplay && !launch_.autodrive && opt_.inputScript.empty()) PauseLevel();
    } else {
      PauseSound(false);
    }
  }

  void PauseSound(bool paused) {
    if (audioPaused_ == paused) return;
    audioPaused_ = paused;
    if (audio_) audio_->PauseDevice(paused);
  }

  void PauseLevel() { GuiManager::PauseFromOutside(); }

  void Resize() {
    window_.RefreshSize();
    // A replay keeps the screen it was driven on: its clicks and layout depend on it.
    if (!replaying_) Screen::SetSize(window_.drawableWidth(), window_.drawableHeight());
    input_.SetSurface(window_.pixelScaleX(), window_.pixelScaleY(), window_.drawableWidth(),
                      window_.drawableHeight());
#ifdef __EMSCRIPTEN__
    // No text under 12 CSS pixels: the pixel scale is the page's device pixel ratio.
    if (renderer_) renderer_->SetMinimumTextPixels(12.f * window_.pixelScaleY());
#endif
    if (renderer_) renderer_->Invalidate();
  }

  void PrintStats() const {
    if (!opt_.headless) {
      std::fprintf(stderr, "bayline: scene built at %.1f ms, window open at %.1f ms, renderer ready at %.1f ms, sound and gamepads (after the first frame) at %.1f ms\n",
                   timeline_.scene, timeline_.window, timeline_.renderer, timeline_.ready);
      std::fprintf(stderr, "bayline: drawn frames took %.2f ms each (events, update, drawing, presenting)\n",
                   stats_.drawnTimed ? stats_.drawnMs / static_cast<double>(stats_.drawnTimed) : 0.0);
      // Sorts a copy, leaving the recorded order alone in this const method.
      std::vector<float> ms = stats_.frameMs;
      std::sort(ms.begin(), ms.end());
      // Picks the value at rank q of the sorted times, rounding down: of 200 frames, the median is
      // index 99 and p99 index 197. No frames give 0.
      auto at = [&](double q) { return ms.empty() ? 0.0 : ms[static_cast<size_t>(q * static_cast<double>(ms.size() - 1))]; };
      std::fprintf(stderr, "bayline: frame time %.2f ms median, %.2f ms p99, over %zu frames after the first; "
                   "a drawn frame drew %.0f %% of the screen on average\n",
                   at(0.5), at(0.99), ms.size(), stats_.drawn ? 100.0 * stats_.drawnShare / static_cast<double>(stats_.drawn) : 0.0);
    }
    std::fprintf(stderr,
                 "bayline: %lld frames (%lld drawn), tick %.2f ms average, %.2f ms at most; "
                 "last frame %d triangles in %d draw calls (at most %d); first frame on screen after %.1f ms; "
                 "memory %ld KiB now, %ld KiB at most\n",
                 static_cast<long long>(stats_.frames), static_cast<long long>(stats_.drawn),
                 stats_.frames ? stats_.tickMs / static_cast<double>(stats_.frames) : 0.0, stats_.maxTickMs,
                 stats_.lastTriangles, stats_.lastDrawCalls, stats_.maxTriangles, stats_.firstFrameMs,
                 MemoryKb("VmRSS:"), MemoryKb("VmHWM:"));
  }

  void Shutdown() {
    if (recorder_) recorder_->Finish();  // a drive cut short by quitting is still the level's last
    recorder_ = nullptr;
    if (engine_) {
      if (auto* mixer = engine_->FindExtension<AudioMixer>()) mixer->SetBackend(nullptr);
      engine_->SetRenderer(nullptr);
    }
    audio_.reset();
    input_.CloseGamepads();
    renderer_.reset();  // while its GL context lives
    engine_.reset();
    AdSdk::SetService(nullptr);  // its thread stops; the engine and its ads are gone already
    Analytics::SetService(nullptr);
    Device::SetService(nullptr);
    window_.Close();
    if (sdlStarted_) SDL_Quit();
  }

  Options opt_;
  LaunchOptions launch_;
  InputScript script_;
  std::unique_ptr<InputScriptStream> stream_;  // --input-script -
  std::vector<ScriptStep> steps_;              // those of the frame being played
  std::string scriptError_;                    // a bad line of a streamed script
  Clock::time_point started_;
  std::unique_ptr<Engine> engine_;
  Window window_;
  std::unique_ptr<GLRenderer> renderer_;
  std::unique_ptr<SdlAudioBackend> audio_;
  SdlInput input_;
  MemoryTrim trim_;
  RunStats stats_;
  Timeline timeline_;
  bool sdlStarted_ = false;
  InstanceLock lock_;
  UserSettings applied_;
  uint64_t appliedRevision_ = 0, sharedRevision_ = 0;
  std::unique_ptr<AutoQuality> auto_;
  int level_ = -1;
  static constexpr const char* kLevelNames[] = {"low", "medium", "high"};
  Clock::time_point lastDrawnStart_{};
  bool visible_ = true;
  bool paced_ = true;  // the frame just run waits for its turn (--draw-every leaves some out)
  bool audioPaused_ = false;
  // The windowed loop's state between frames.
  std::unique_ptr<FrameLimiter> limiter_;
  Clock::time_point last_;
  double elapsed_ = 0.0;
  bool everyFrame_ = false;  // --screenshot without --frames: each frame may be the last
  std::vector<uint8_t> shot_;
  int shotW_ = 0, shotH_ = 0;
  double busyBeforePresent_ = 0.0;
  int shownScene_ = -1;  // the browser build: handle of the scene last reported on screen
  size_t atWritten_ = 0;  // files of --screenshot-at and --dump-state-at written so far
  std::string loadFailure_;  // why the run ends with 1: a load failed and there is no way on
  double frameCarry_ = 0;    // what rounding frame times to 0.1 ms has held back
  std::unique_ptr<ReplayLibrary> library_;
  ReplayRecorder* recorder_ = nullptr;  // an extension of engine_
  bool replaying_ = false;
  bool watchingFromGame_ = false;
  bool lockTried_ = false;
  RendererThreads rendererThreads_;
  IdleMenuRate idle_;  // Escape goes back to the game rather than quitting
  std::string keptAs_;
  uint64_t seed_ = 1;
  Replay replay_;
  ReplayPlayer player_;
  ReplayViewer viewer_;
  InputState viewerInput_;
};

#ifdef __EMSCRIPTEN__
Game* gWebGame = nullptr;
#endif

int RunCommand(int argc, char** argv) {
  const Clock::time_point started = Clock::now();
  std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::string> prefsArgs;
  std::string prefsDir;
  std::string prefsError;
  if (IsPrefsCommand(args, prefsArgs, prefsDir, prefsError)) {
    if (!prefsError.empty()) {
      std::fprintf(stderr, "bayline prefs: %s (see bayline prefs --help)\n", prefsError.c_str());
      return 2;
    }
    DataDir dir = ResolveDataDir(prefsDir);
    return RunPrefsTool(prefsArgs, dir.path);
  }
  if (!args.empty() && args.front() == "check-content") {
    if (args.size() > 1) {
      std::fprintf(stderr, "bayline: check-content takes no options, not '%s'\n", args[1].c_str());
      return 2;
    }
    return RunContentCheck();
  }
  auto usage = [](const std::string& error) {
    std::fprintf(stderr, "bayline: %s (see bayline --help)\n", OneLine(error).c_str());
    return 2;
  };
  LaunchOptions launch;
  std::string launchError;
  const bool launchOk = TakeLaunchOptions(args, launch, launchError);
  ParsedOptions parsed = ParseOptions(args);
  if (parsed.help) {
    std::fputs(OptionsHelp(LaunchOptionsHelp()).c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::printf("bayline %s\n", BAYLINE_VERSION);
    return 0;
  }
  if (!launchOk) return usage(launchError);
  if (!parsed.error.empty()) return usage(parsed.error);
  if (!launch.mode.empty() && !parsed.options.scene.empty()) return usage("--scene and --mode cannot be used together");
#ifdef __EMSCRIPTEN__
  // The game outlives main: the browser's animation frames call it from here on.
  gWebGame = new Game(std::move(parsed.options), std::move(launch));
  return gWebGame->Run(started);
#else
  Game game(std::move(parsed.options), std::move(launch));
  return game.Run(started);
#endif
}
}  // namespace

int RunApp(int argc, char** argv) {
  const int code = RunCommand(argc, argv);
#ifdef __EMSCRIPTEN__
  if (code == kRunning) return 0;
  // The page learns that the run is over (a prefs command, a mistake on the command line).
  EM_ASM({ if (Module.baylineExit) Module.baylineExit($0); }, code);
#endif
  return code;
}

}  // namespace bl

#ifdef __EMSCRIPTEN__
// What the page (and the browser tests) can ask the running game.
extern "C" {
// One line of JSON: the scene, the coins, the levels the autopilot cleared, the player's car's
// steering input (-1 left .. 1 right) and speed (km/h), the frames run and those drawn.
EMSCRIPTEN_KEEPALIVE const char* bayline_status() {
  static std::string out;
  bl::Engine* e = bl::gWebGame ? bl::gWebGame->engine() : nullptr;
  if (!e) return "{}";
  float steer = 0.f, speed = 0.f;
  if (auto* car = e->world().FindObjectOfType<bl::CarController>()) {
    steer = car->steerInput();
    speed = car->speed();
  }
  const int cleared = bl::AutoplayDirector::instance ? bl::AutoplayDirector::instance->levelsCleared() : 0;
  out = fmt::format(R"({{"scene":"{}","coins":{},"cleared":{},"steer":{},"speed":{},"frames":{},"drawn":{}}})",
                    e->scenes().GetActiveScene().name, e->store().GetInt("coins"), cleared, steer, speed,
                    bl::gWebGame->frames(), bl::gWebGame->drawn());
  return out.c_str();
}
// Everything the scene holds, as --dump-state writes it.
EMSCRIPTEN_KEEPALIVE const char* bayline_dump() {
  static std::string out;
  bl::Engine* e = bl::gWebGame ? bl::gWebGame->engine() : nullptr;
  out = e ? bl::DumpState(*e) : "";
  return out.c_str();
}
// The device's gravity in g, as a phone reports it (see index.html's deviceorientation).
EMSCRIPTEN_KEEPALIVE void bayline_tilt(float x, float y, float z) {
  if (bl::Engine* e = bl::gWebGame ? bl::gWebGame->engine() : nullptr) {
    bl::InputEvent t{bl::InputEvent::Type::Tilt};
    t.tilt = {x, y, z};
    e->input().Push(t);
  }
}
}
#endif
