#pragma once
#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>

namespace bl {

class FontFace;

// Glyphs rasterized on first use into one 8-bit texture, packed in shelves. Each size is
// rasterized at the pixel size it is shown at, so text stays crisp at any scale. When the
// texture is full it is cleared and refilled with what the next frames ask for. It starts
// small (the UI of most scenes fits) and is made bigger the first times it fills.
class GlyphAtlas {
 public:
  struct Glyph {
    glm::vec2 uv0{0.f}, uv1{0.f};  // texture corners, top-left and bottom-right of the bitmap
    glm::vec2 offset{0.f};         // top-left corner from the pen, pixels, y up
    glm::vec2 size{0.f};           // pixels
  };

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // `face` 0 regular, 1 bold. Null-sized glyphs (spaces) have size 0.
  const Glyph& Get(const FontFace& font, int face, uint32_t cp, int px);
  unsigned texture();
  // True once after the atlas was cleared (text laid out before must be rebuilt).
  bool TakeReset();

 private:
  static constexpr int kFirstSize = 512;
  static constexpr int kMaxSize = 1024;
  void Clear();
  unsigned tex_ = 0;
  int size_ = kFirstSize;  // of the texture, square
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  bool reset_ = false;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

}  // namespace bl
