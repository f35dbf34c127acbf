#include "game/replay/WatchReplayButton.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ReplayRequest.h"

namespace bl {

void WatchReplayButton::Watch() {
  auto* recorder = Engine::Current().FindExtension<ReplayRecorder>();
  if (!recorder) return;  // a replay being watched is not recorded again
  recorder->Finish();     // the panel's last seconds need not wait
  if (const Replay* drive = recorder->last()) {
    ReplayRequest::Watch(*drive);
  } else {
    Log::Write("Watch replay: this drive was not recorded");
  }
}

void WatchReplayButton::Reflect(Reflector& r) { r.op("Watch", this, &WatchReplayButton::Watch); }

}  // namespace bl
