#pragma once

namespace bl {

// Registers the advertising components scenes can name (idempotent).
void RegisterAdsComponents();

}  // namespace bl
