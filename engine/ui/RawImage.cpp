#include "engine/ui/RawImage.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TextureLibrary.h"

namespace bl {

void RawImage::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawItem::Kind::RawImage;
  item.texture = texture;
  item.uvRect = uvRect;
}

void RawImage::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.field("texture", texture).field("uvRect", uvRect);
  // A picture of the library, or what a camera of the same load draws into.
  if (r.has("texture") && !KnownPicture(texture)) {
    r.later("texture", [this]() -> std::string {
      for (const Camera* c : Engine::Current().world().FindObjectsOfType<Camera>(true)) {
        if (c->targetTexture == texture) return {};
      }
      return Unknown(ValueText(texture), std::string(kPictureLimit) + ", or a camera's targetTexture");
    });
  }
}

}  // namespace bl
