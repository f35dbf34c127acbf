/*
 * Passes one on/off state to a list of rim objects, skipping empty references and rims already
 * being destroyed.
 */
#include "game/menu/RimSet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace bl {

void RimSet::Reflect(Reflector& r) { r.field("rims", rims); }

void RimSet::Show(bool on) {
  for (auto& rim : rims) {
    if (rim && !rim->pendingDestroy()) rim->SetActive(on);
  }
}

}  // namespace bl
