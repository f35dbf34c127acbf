#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// The settings screen (content/prefabs/ui/Settings.json), opened over the menu or the
// pause panel. Each row steps one setting back or forth; the choice is saved in the
// progress store and takes effect at once (UserSettings; the app applies the window's
// and the renderer's, the game the rest). Rows are found by the setting's name.
class SettingsScreen : public Behaviour {
 public:
  static inline Ref<SettingsScreen> instance;

  // Opens the screen in the active scene, or brings forward the one open already.
  static SettingsScreen* Open();
  // The screen closed this frame (the back key may have closed it): nothing under it takes
  // the key too.
  static bool TookBack();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Close();
  void ShowPage(int page);
  void Next(std::string setting);
  void Previous(std::string setting);

  int page() const { return page_; }
  // What a row shows now ("Auto", "On", "50 %"), in English.
  std::string ValueOf(const std::string& setting) const;
  // The settings a row can step, in the screen's order.
  static const std::vector<std::string>& Settings();

  void Reflect(Reflector& r) override;

 private:
  void Step(const std::string& setting, int direction);
  void Refresh();
  Text* ValueLabel(const std::string& setting) const;

  static inline uint64_t backFrame_ = UINT64_MAX;
  int page_ = 0;
  uint64_t shown_ = 0;  // the settings' revision on screen
};

}  // namespace bl
