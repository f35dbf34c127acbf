/*
 * Turns a character, face and pixel size into a place in one texture, rasterizing it on the first
 * request and answering later ones from a map. Bitmaps are laid left to right on shelves; when no
 * room is left, everything is dropped and the texture is doubled once or, at full size, blanked.
 * Places handed out earlier are then stale, so callers poll TakeReset and lay out their text
 * again.
 */
#include "backend/video/GlyphAtlas.h"

#include "backend/video/GL.h"

#include <vector>

#include "backend/video/TextLayout.h"

namespace bl {

GlyphAtlas::~GlyphAtlas() {
  if (tex_) glDeleteTextures(1, &tex_);
}

unsigned GlyphAtlas::texture() {
  if (!tex_) {
    glGenTextures(1, &tex_);
    glBindTexture(GL_TEXTURE_2D, tex_);
    std::vector<uint8_t> zero(static_cast<size_t>(size_ * size_), 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  return tex_;
}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  reset_ = true;
  if (size_ < kMaxSize) {
    // Full while small: a bigger texture, made on next use.
    if (tex_) glDeleteTextures(1, &tex_);
    tex_ = 0;
    size_ *= 2;
  } else if (tex_) {
    std::vector<uint8_t> zero(static_cast<size_t>(size_ * size_), 0);
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size_, size_, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  }
}

bool GlyphAtlas::TakeReset() {
  bool r = reset_;
  reset_ = false;
  return r;
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(const FontFace& font, int face, uint32_t cp, int px) {
  // The face sits from bit 56, the size in bits 32 to 47 and the code point below: face 1, 24
  // pixels and code point 65 give 0x0100001800000041.
  uint64_t key = (static_cast<uint64_t>(face) << 56) | (static_cast<uint64_t>(px & 0xffff) << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  int w = 0, h = 0, x0 = 0, y0 = 0;
  std::vector<uint8_t> bmp = font.Rasterize(cp, static_cast<float>(px), w, h, x0, y0);
  Glyph g;
  // Under 1024 a side, a glyph and its one-texel gap fit an empty full-sized atlas, so the retries
  // below end. A larger one is stored with size 0.
  if (w > 0 && h > 0 && w < kMaxSize && h < kMaxSize) {
    if ((w >= size_ || h >= size_) && size_ < kMaxSize) {
      Clear();  // a glyph bigger than the small atlas
      return Get(font, face, cp, px);
    }
    // At 512 wide, a shelf filled to 500 and a 12-texel glyph need 513, so a new shelf starts. The
    // gap keeps linear filtering from picking up a neighbour.
    if (shelfX_ + w + 1 > size_) {
      shelfX_ = 0;
      shelfY_ += shelfH_ + 1;
      shelfH_ = 0;
    }
    if (shelfY_ + h + 1 > size_) {
      Clear();
      return Get(font, face, cp, px);
    }
    texture();
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, shelfX_, shelfY_, w, h, GL_RED, GL_UNSIGNED_BYTE, bmp.data());
    // Rows go up in the order stb_truetype gives them (top row first), so v grows downwards.
    g.uv0 = glm::vec2(shelfX_, shelfY_) / static_cast<float>(size_);
    g.uv1 = glm::vec2(shelfX_ + w, shelfY_ + h) / static_cast<float>(size_);
    g.offset = glm::vec2(x0, -y0);
    g.size = glm::vec2(w, h);
    shelfX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace bl
