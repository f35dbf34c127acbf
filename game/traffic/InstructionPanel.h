#pragma once
#include <string>

namespace bl {

class GameObject;

// Switches a zone's message panel on and writes `message` into its first text widget.
void ShowInstructionPanel(GameObject* panel, const std::string& message);

}  // namespace bl
