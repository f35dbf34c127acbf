#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/OperationCall.h"
#include "engine/ui/Selectable.h"

namespace bl {

// A push button: a click (press and release on it) runs its `onClick` calls, wired in
// content as operations with their argument, then the listeners code added. Nothing
// happens while it is not interactable.
class Button : public Selectable {
 public:
  std::vector<OperationCall> onClick;
  bool cancel = false;  // the back key presses it while it is on top (a panel's Back or Close)

  // Code listeners, called after the content calls; the token removes one.
  int AddListener(std::function<void()> f);
  void RemoveListener(int token);
  void RemoveAllListeners() { listeners_.clear(); }

  // What a click does (if interactable); for keys, back navigation and tests.
  void Click();

  void OnPointerClick(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int nextToken_ = 1;
};

}  // namespace bl
