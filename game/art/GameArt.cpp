/*
 * Runs the register function of each art group once per run: a static flag, set before the first
 * of them, makes a later or nested call return without doing anything.
 */
#include "game/art/GameArt.h"

#include "game/art/CarArt.h"
#include "game/art/GameMeshes.h"
#include "game/art/GameSounds.h"
#include "game/art/GameTextures.h"
#include "game/art/PropsArt.h"
#include "game/art/LoadingArt.h"
#include "game/art/TrafficArt.h"
#include "game/art/StoryArt.h"
#include "game/art/MenuArt.h"

namespace bl {

void RegisterGameArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGameMeshes();
  RegisterCarArt();
  RegisterGameTextures();
  RegisterLoadingArt();
  RegisterGameSounds();
  RegisterTrafficArt();
  RegisterStoryArt();
  RegisterPropsArt();
  RegisterMenuArt();
}

}  // namespace bl
