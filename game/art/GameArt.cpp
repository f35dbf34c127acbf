#include "game/art/GameArt.h"

#include "game/art/GameMeshes.h"
#include "game/art/GameSounds.h"
#include "game/art/GameTextures.h"
#include "game/art/TrafficArt.h"

namespace bl {

void RegisterGameArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGameMeshes();
  RegisterGameTextures();
  RegisterGameSounds();
  RegisterTrafficArt();
}

}  // namespace bl
