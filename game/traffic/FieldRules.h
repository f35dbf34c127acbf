#pragma once
#include <cstddef>
#include <limits>

namespace bl {

class Reflector;

// Sanity rules on a component's lists that a numeric range cannot say. Each checks only
// while reading content that names the field, and fails with the file, object and field.

inline constexpr size_t kAnyCount = std::numeric_limits<size_t>::max();

// `field` must hold from `min` to `max` elements.
void RequireCount(Reflector& r, const char* field, size_t size, size_t min, size_t max);

// `field` (an index) must point into a list of `size` elements, when the list has any.
void RequireIndex(Reflector& r, const char* field, int index, size_t size, const char* list);

}  // namespace bl
