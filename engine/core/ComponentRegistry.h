#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"

namespace bl {


// Type name -> factory, for scenes and prefabs. Each layer registers its components in one
// table (see RegisterCoreComponents and its peers); the field and operation tables are
// each component's Reflect.
class ComponentRegistry {
 public:
  static ComponentRegistry& Get();

  template <class T>
  void Register(const char* name) {
    Add(name, typeid(T), [](GameObject& g) -> Component* { return g.template AddComponent<T>(); });
  }
  // Adds a component of the named type; null when the name is unknown.
  Component* Create(std::string_view name, GameObject& go) const;
  bool Has(std::string_view name) const;
  const char* NameOf(const Component& c) const;
  std::vector<std::string> Names() const;

  // How many components of a kind one load may build (each a physics body, say): the types
  // named join the kind, whose limit the last call sets.
  struct LoadLimit {
    std::string kind;  // plural, as a refusal says it: "rigid bodies"
    size_t limit = 0;
  };
  void LimitPerLoad(std::string_view typeName, std::string kind, size_t limit);
  const LoadLimit* LimitOf(std::string_view typeName) const;

 private:
  void Add(const char* name, std::type_index type, std::function<Component*(GameObject&)> make);
  std::map<std::string, std::function<Component*(GameObject&)>, std::less<>> make_;
  std::map<std::type_index, std::string> names_;
  std::map<std::string, LoadLimit, std::less<>> limits_;
};

// Registers the core's own components (idempotent). Each engine, package and game module
// has its own Register...Components(); the game's registration calls them all.
void RegisterCoreComponents();

}  // namespace bl
