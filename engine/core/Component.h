#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Property.h"
#include "engine/core/Ref.h"

namespace bl {

class GameObject;
class Transform;
class Reflector;

// Belongs to one game object for life.
class Component : public Object {
 public:
  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  // Fields and public operations, written once per component type; the scene loader,
  // buttons, animation events and tools all go through it.
  virtual void Reflect(Reflector&) {}

  // Registered type name ("" for unregistered types).
  const char* typeName() const;

  // Animatable properties by name; false when the component has no such property.
  virtual bool GetProperty(std::string_view /*name*/, PropertyValue& /*out*/) const { return false; }
  virtual bool SetProperty(std::string_view /*name*/, const PropertyValue& /*value*/) { return false; }

  // Hooks the engine calls on every component (behaviours add the rest).
  virtual void OnAttached() {}
  // Called when the owning object becomes active or inactive in hierarchy.
  virtual void OnHierarchyActiveChanged(bool) {}

  bool pendingDestroy() const { return pendingDestroy_; }
  bool destroying() const override;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool pendingDestroy_ = false;
};

}  // namespace bl
