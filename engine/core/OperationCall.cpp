/*
 * Runs calls that content wires to an operation by name, and checks them when they are read.
 * Invoke offers the operation to the target's components in order until one reports it found.
 * Reflect reads the four fields and queues a check that walks the components the same way, but
 * only asks what they declare.
 */
#include "engine/core/OperationCall.h"

#include <cstdint>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace bl {
namespace {
// Whether a component type declares `op`, and with which argument kind.
bool Declares(Component& c, std::string_view op, OpArg::Kind* kind) {
  // Reflecting with a describer collects the operation names and argument kinds without invoking
  // the operation.
  Reflector d = Reflector::Describer();
  c.Reflect(d);
  for (auto& [name, k] : d.opNames()) {
    if (name == op) {
      *kind = k;
      return true;
    }
  }
  return false;
}

// The order matters: an operation wanting a float takes an integer, but one wanting an integer
// refuses a float.
bool Compatible(OpArg::Kind want, OpArg::Kind have) {
  if (want == have) return true;
  if (want == OpArg::Kind::Float && have == OpArg::Kind::Int) return true;
  return want == OpArg::Kind::None;  // an unused argument is ignored
}
}  // namespace

bool OperationCall::Invoke() const {
  GameObject* go = target.get();
  if (!go) {
    Log::Format("Call of '{}' has no target", op);
    return false;
  }
  for (auto& c : go->components()) {
    if (c->pendingDestroy()) continue;
    if (!component.empty() && component != c->typeName()) continue;
    if (InvokeOperation(*c, op, arg)) return true;
  }
  Log::Format("'{}' has no operation '{}'", go->name(), op);
  return false;
}

void OperationCall::Reflect(Reflector& r) {
  r.field("target", target).field("component", component).field("op", op).field("arg", arg);
  // Operations take 32-bit integers: a wider number would reach them wrapped.
  if (arg.kind == OpArg::Kind::Int) {
    r.rule("arg", std::in_range<int32_t>(arg.i), arg.i,
           fmt::format("from {} to {}", std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max()));
  }
  // Queued because the target may not be resolved yet while fields are being read. The lambda
  // keeps this, so the call must stay at its address until the checks have run.
  r.later(nullptr, [self = this]() -> std::string {
    GameObject* go = self->target.get();
    if (!go) return "the call has no target";
    if (self->op.empty()) return "the call names no operation";
    for (auto& c : go->components()) {
      if (!self->component.empty() && self->component != c->typeName()) continue;
      OpArg::Kind k;
      if (!Declares(*c, self->op, &k)) continue;
      // The first component declaring the operation decides; a mismatch fails even if a later
      // component would accept the argument.
      if (!Compatible(k, self->arg.kind)) {
        return "operation '" + self->op + "' cannot take " + OpArg::KindName(self->arg.kind) +
               " argument";
      }
      return {};
    }
    return Unknown(ValueText(self->op), "an operation of '" + go->name() + "'");
  });
}

}  // namespace bl
