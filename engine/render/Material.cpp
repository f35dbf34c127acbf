#include "engine/render/Material.h"

#include "engine/core/Reflector.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
// Emission is light, not paint: a lamp may glow brighter than white.
struct Emission {
  Color& c;
};
void ReadValue(const DataValue& v, Emission& out, ReadContext& ctx) { ReadColor(v, out.c, Range::Between(0, 8), ctx); }
}  // namespace

void Material::Reflect(Reflector& r) {
  Emission glow{emission};
  r.field("color", color)
      .field("texture", texture)
      .known("texture", KnownPicture(texture), texture, kPictureLimit)
      .field("emission", glow)
      .field("tiling", tiling, Range::Between(-10000, 10000))
      .field("offset", offset, Range::Between(-10000, 10000))
      .field("unlit", unlit);
}

}  // namespace bl
