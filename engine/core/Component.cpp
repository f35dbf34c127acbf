/*
 * Answers a component's identity queries through its owner, so gameObject_ must be set first;
 * GameObject::Attach does that after construction, too late for a component's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/ComponentRegistry.h"

namespace bl {

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }
bool Component::destroying() const {
  // Unlike the forwards above, this also works before an owner is set.
  return pendingDestroy_ || (gameObject_ && gameObject_->pendingDestroy());
}
const char* Component::typeName() const { return ComponentRegistry::Get().NameOf(*this); }

}  // namespace bl
