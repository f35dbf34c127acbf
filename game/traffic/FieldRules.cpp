/*
 * Checks list sizes and indexes while content is read. A broken rule adds the field to the
 * context's path and fails with the allowed limit in the message.
 */
#include "game/traffic/FieldRules.h"

#include <fmt/format.h>

#include "engine/core/Reflector.h"

namespace bl {

// A list of 0 with a minimum of 1 and no maximum reports "at least 1".
void RequireCount(Reflector& r, const char* field, size_t size, size_t min, size_t max) {
  if (!r.has(field) || (size >= min && size <= max)) return;
  ReadContext& ctx = r.context();
  ctx.fieldPath.emplace_back(field);
  std::string limit = min == max         ? fmt::format("exactly {}", min)
                      : max == kAnyCount ? fmt::format("at least {}", min)
                                         : fmt::format("from {} to {}", min, max);
  ctx.Fail(fmt::format("{} elements is out of range (limit: {})", size, limit));
}

void RequireIndex(Reflector& r, const char* field, int index, size_t size, const char* list) {
  // Naming either the index or the list is enough, since a shorter list can strand an index left
  // at its default.
  if (!r.reading() || (!r.has(field) && !r.has(list)) || size == 0) return;
  if (index >= 0 && static_cast<size_t>(index) < size) return;
  ReadContext& ctx = r.context();
  ctx.fieldPath.emplace_back(field);
  ctx.Fail(fmt::format("{} is out of range (limit: from 0 to {}, an index of {})", index, size - 1,
                       list));
}

}  // namespace bl
