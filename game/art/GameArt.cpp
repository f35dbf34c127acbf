#include "game/art/GameArt.h"

#include "game/art/GameMeshes.h"
#include "game/art/GameSounds.h"
#include "game/art/GameTextures.h"

namespace bl {

void RegisterGameArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGameMeshes();
  RegisterGameTextures();
  RegisterGameSounds();
}

}  // namespace bl
