/*
 * A tap finds the licence card that is up and undoes its showing: the licence camera, the card and
 * the backdrop go off, and the canvas returns to overlay rendering.
 */
#include "game/menu/cubeClick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Canvas.h"

namespace bl {

void cubeClick::Reflect(Reflector& r) {
  r.field("licenses", licenses)
      .field("LicenseCamera", LicenseCamera)
      .field("Canvas", Canvas)
      .field("BG", BG);
  r.op("PutAway", this, &cubeClick::PutAway);
}

void cubeClick::OnTapped(const PointerEventData&) { PutAway(); }

void cubeClick::PutAway() {
  GameObject* card = nullptr;
  // Only the first two entries are looked at, and the first active one wins.
  for (size_t i = 0; i < licenses.size() && i < 2 && !card; ++i) {
    if (licenses[i] && licenses[i]->activeSelf()) card = licenses[i].get();
  }
  if (!card) return;
  if (LicenseCamera) LicenseCamera->SetActive(false);
  card->SetActive(false);
  if (Canvas) {
    if (auto* c = Canvas->GetComponent<bl::Canvas>()) c->renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  }
  if (BG) BG->SetActive(false);
}

}  // namespace bl
