#pragma once
#include <memory>

#include "engine/core/KeyValueStore.h"

namespace bl {

// The browser's saves: the SQLite store on Emscripten's file system, whose data folder is
// kept in IndexedDB. A file write reaches only memory; after each write that succeeds the
// folder is copied to IndexedDB (asynchronously: one copy at a time, and one more if writes
// came during it), and the page copies it again when it is hidden or closed.
class SyncedStore final : public KeyValueStore {
 public:
  explicit SyncedStore(std::unique_ptr<KeyValueStore> inner) : inner_(std::move(inner)) {}

  std::optional<int32_t> FindInt(std::string_view key) const override { return inner_->FindInt(key); }
  std::optional<std::string> FindString(std::string_view key) const override { return inner_->FindString(key); }
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::vector<Entry> All() const override { return inner_->All(); }
  bool Commit(std::span<const Change> changes) override;

  // Copies the data folder to IndexedDB now.
  static void Flush();

 private:
  std::unique_ptr<KeyValueStore> inner_;
};

}  // namespace bl
