#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/OpArg.h"

namespace bl {

class GameObject;
class Reflector;

// A call wired in content: a button's click, an animation event. In a scene:
//   {"target": "MenuManager", "op": "SelectLevel", "arg": 3}
// "component" picks one component type on the target; without it the first component
// that has the operation takes the call. The loader checks that the operation exists.
struct OperationCall {
  Ref<GameObject> target;
  std::string component;
  std::string op;
  OpArg arg;

  // False (with a log line) when the target is gone or has no such operation.
  bool Invoke() const;
  void Reflect(Reflector& r);
};

}  // namespace bl
