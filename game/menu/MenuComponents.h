#pragma once

namespace bl {

// Registers the menu's components (MenuManager, LoadingScript). Idempotent.
void RegisterMenuComponents();

}  // namespace bl
