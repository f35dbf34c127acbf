#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// Whatever shows the coin balance. The menu records itself here, so the coins a rewarded
// video pays show on its labels at once, without the ads knowing the menu.
class CoinsText {
 public:
  virtual ~CoinsText() = default;
  virtual void SetCoinsText() = 0;

  static inline Ref<Behaviour> current;  // a destroyed one counts as absent
  static CoinsText* Current() { return dynamic_cast<CoinsText*>(current.get()); }
};

}  // namespace bl
