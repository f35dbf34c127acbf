/*
 * Lists the material's fields for a Reflector, with a range of -10000 to 10000 for tiling and
 * offset.
 */
#include "engine/render/Material.h"

#include "engine/scene/Reflector.h"

namespace bl {

void Material::Reflect(Reflector& r) {
  r.field("color", color)
      .field("texture", texture)
      .field("emission", emission)
      .field("tiling", tiling, Range::Between(-10000, 10000))
      .field("offset", offset, Range::Between(-10000, 10000))
      .field("unlit", unlit);
}

}  // namespace bl
