/*
 * Opens a zone's message panel; a null panel is ignored, and one without a text widget still
 * opens.
 */
#include "game/traffic/InstructionPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"

namespace bl {

void ShowInstructionPanel(GameObject* panel, const std::string& message) {
  if (!panel) return;
  panel->SetActive(true);
  if (Text* text = panel->GetComponentInChildren<Text>(true)) text->SetText(message);
}

}  // namespace bl
