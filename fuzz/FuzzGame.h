#pragma once
// The whole game, headless, made once per fuzzing process and shared by its inputs.
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace bl::fuzz {

inline Harness& Game() {
  static Harness* h = [] {
    Log::SetConsoleEnabled(false);
    RegisterGameModules();
    auto* harness = new Harness(1);
    harness->engine().SetContentDir(BAYLINE_CONTENT_DIR);
    HeadlessRenderer::Install(harness->engine());
    return harness;
  }();
  return *h;
}

}  // namespace bl::fuzz
