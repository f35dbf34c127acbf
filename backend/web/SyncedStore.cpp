#include "backend/web/SyncedStore.h"

#include <emscripten.h>

namespace bl {

// Module.baylineSync (index.html) runs FS.syncfs and coalesces calls made while one runs.
EM_JS(void, bl_sync_saves, (), {
  if (Module.baylineSync) Module.baylineSync();
});

void SyncedStore::Flush() { bl_sync_saves(); }

void SyncedStore::SetInt(std::string_view key, int32_t value) {
  inner_->SetInt(key, value);
  Flush();
}

void SyncedStore::SetString(std::string_view key, std::string_view value) {
  inner_->SetString(key, value);
  Flush();
}

bool SyncedStore::Commit(std::span<const Change> changes) {
  const bool ok = inner_->Commit(changes);
  if (ok) Flush();
  return ok;
}

}  // namespace bl
