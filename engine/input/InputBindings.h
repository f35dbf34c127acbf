#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace bl {

// What a player does with keys (or a gamepad, which the backend turns into keys), by name.
// Game code asks for actions, never for keys, so a remapping changes one table.
enum class Action : uint8_t {
  Accelerate, Brake, SteerLeft, SteerRight, Handbrake, Gear, Camera,
  Back,  // pause in a level, one screen back in menus, close a panel
  Confirm, MenuUp, MenuDown, MenuLeft, MenuRight, MenuNext, Count
};

// The keys bound to each action: a default table that a settings screen may change.
// One instance per process (the bindings are the player's, not a scene's).
class InputBindings {
 public:
  static constexpr size_t kActions = static_cast<size_t>(Action::Count);

  static InputBindings& current();

  InputBindings() { ResetToDefaults(); }
  void ResetToDefaults();

  const std::vector<Key>& keys(Action a) const { return keys_[Index(a)]; }
  void Bind(Action a, std::vector<Key> keys) { keys_[Index(a)] = std::move(keys); }

  // Held by any of its keys; pressed this frame by one of them (and none held before);
  // let go this frame with none of its keys still held.
  bool Held(const InputState& in, Action a) const;
  bool Down(const InputState& in, Action a) const;
  bool Released(const InputState& in, Action a) const;

  // The name to show for an action's first key ("Left", "G", "Esc"); "" when unbound.
  std::string KeyLabel(Action a) const;

  static std::string_view ActionName(Action a);  // "accelerate", "steer_left", ...
  static std::optional<Action> ActionFromName(std::string_view name);
  static std::string_view KeyName(Key k);  // as shown to the player

 private:
  static size_t Index(Action a) { return static_cast<size_t>(a); }
  std::array<std::vector<Key>, kActions> keys_;
};

}  // namespace bl
