#pragma once

namespace bl {

// Registers the menu's components: MenuManager, LoadingScript, the showroom and the
// loading-screen motion. Idempotent.
void RegisterMenuComponents();

}  // namespace bl
