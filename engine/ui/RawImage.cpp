/*
 * Copies the texture name and the part shown into a draw item, and reflects both after Graphic's
 * own fields.
 */
#include "engine/ui/RawImage.h"

namespace bl {

void RawImage::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawItem::Kind::RawImage;
  item.texture = texture;
  item.uvRect = uvRect;
}

void RawImage::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.field("texture", texture).field("uvRect", uvRect);
}

}  // namespace bl
