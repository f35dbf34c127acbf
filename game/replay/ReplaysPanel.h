#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// The menu's replays screen: the newest kept drives (the last and best of each level, and
// those kept by hand), one row each with what it was and how it went; a row plays it.
class ReplaysPanel : public Behaviour {
 public:
  Ref<GameObject> menuPanel;          // the panel the screen is opened from and goes back to
  std::vector<Ref<GameObject>> rows;  // buttons, each with a Text child
  Ref<Text> emptyText;                // shown when there is nothing to watch

  void Open();
  void Close();
  void WatchRow(int row);
  void Reflect(Reflector& r) override;

  // What a row says of the replay in `file`: "Career 3 · best · 0:21.4 · cleared".
  static std::string Describe(const std::string& file);

 private:
  void Fill();
  std::vector<std::string> files_;
};

}  // namespace bl
