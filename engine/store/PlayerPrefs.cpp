/*
 * Forwards each call to the store of the engine that is current at that moment. The engine is
 * looked up afresh every time and nothing is cached here, so a change of current engine also
 * changes which values are read and written.
 */
#include "engine/store/PlayerPrefs.h"

#include "engine/core/Engine.h"

namespace bl {

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t def) {
  return Engine::Current().store().GetInt(key, def);
}
void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Engine::Current().store().SetInt(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) {
  return Engine::Current().store().GetString(key, def);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Engine::Current().store().SetString(key, value);
}
bool PlayerPrefs::Commit(const std::vector<KeyValueStore::Change>& changes) {
  return Engine::Current().store().Commit(changes);
}
bool PlayerPrefs::HasKey(std::string_view key) { return Engine::Current().store().HasKey(key); }

}  // namespace bl
