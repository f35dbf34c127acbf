#include "engine/render/Material.h"

#include "engine/scene/Reflector.h"

namespace bl {

void Material::Reflect(Reflector& r) {
  r.field("color", color)
      .field("texture", texture)
      .field("emission", emission)
      .field("tiling", tiling)
      .field("offset", offset)
      .field("unlit", unlit);
}

}  // namespace bl
