/*
 * Builds components from type names and finds the name of an existing one. Registration fills two
 * maps, name to factory and C++ type to name; a third holds load limits, which are stored and
 * handed out here but not enforced.
 */
#include "engine/core/ComponentRegistry.h"

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace bl {

ComponentRegistry& ComponentRegistry::Get() {
  static ComponentRegistry r;
  return r;
}

void ComponentRegistry::Add(const char* name, std::type_index type,
                            std::function<Component*(GameObject&)> make) {
  make_[name] = std::move(make);
  names_[type] = name;
}

Component* ComponentRegistry::Create(std::string_view name, GameObject& go) const {
  auto it = make_.find(name);
  return it == make_.end() ? nullptr : it->second(go);
}

void ComponentRegistry::LimitPerLoad(std::string_view typeName, std::string kind, size_t limit) {
  limits_[std::string(typeName)] = {std::move(kind), limit};
}

const ComponentRegistry::LoadLimit* ComponentRegistry::LimitOf(std::string_view typeName) const {
  auto it = limits_.find(typeName);
  return it == limits_.end() ? nullptr : &it->second;
}

bool ComponentRegistry::Has(std::string_view name) const { return make_.find(name) != make_.end(); }

// Looks up the object's dynamic type, exactly: a class derived from a registered one gives ""
// unless registered itself. A type registered under two names reports the later.
const char* ComponentRegistry::NameOf(const Component& c) const {
  auto it = names_.find(std::type_index(typeid(c)));
  return it == names_.end() ? "" : it->second.c_str();
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> out;
  for (auto& [n, f] : make_) out.push_back(n);
  return out;
}

}  // namespace bl
