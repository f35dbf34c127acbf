#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// A text-entry field typed on an on-screen key pad: each key appends its character to the
// label, the erase key takes the last one off.
class TextEntry : public Behaviour {
 public:
  Ref<Text> label;
  int maxLength = 3;

  void Type(std::string chars);
  void Erase();
  void Clear();

  void Reflect(Reflector& r) override;
};

}  // namespace bl
