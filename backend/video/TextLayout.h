#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UIDrawList.h"

namespace bl {

// One TrueType face (DejaVu Sans, or its bold), read with stb_truetype. Sizes are the em
// size in pixels, as a label's font size is.
class FontFace {
 public:
  FontFace();
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  bool Load(const std::string& path);
  bool loaded() const { return loaded_; }

  float Scale(float px) const;
  float Ascent(float px) const;   // above the baseline, positive
  float Descent(float px) const;  // below it, negative
  float LineHeight(float px) const;
  float Advance(uint32_t cp, float px) const;
  float Kern(uint32_t a, uint32_t b, float px) const;
  // The largest size rasterized; no glyph atlas holds a bigger one.
  static constexpr float kMaxRasterPx = 2048.f;
  // An 8-bit coverage bitmap of a glyph (none above kMaxRasterPx); `x0`, `y0` place its top-left corner relative to
  // the pen on the baseline (y down, as stb_truetype gives it).
  std::vector<uint8_t> Rasterize(uint32_t cp, float px, int& w, int& h, int& x0, int& y0) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
};

// Where the game's fonts live; empty when they are not installed.
std::string FindFont(bool bold);

struct PlacedGlyph {
  uint32_t codepoint;
  float x;         // pen position, pixels from the box's left edge
  float baseline;  // pixels up from the box's bottom edge
};

struct LaidOutText {
  std::vector<PlacedGlyph> glyphs;
  std::vector<float> lineWidths;
  float height = 0.f;  // of the block of lines, ascent of the first to descent of the last

  // True when the text spills over a box of `box` pixels (half a pixel is let go).
  bool Overflows(glm::vec2 box) const;
};

// Lays text out in a box of `box` pixels: lines broken at '\n' and, with `wrap`, before a
// word that would cross the right edge (a word longer than a line is split), each line
// aligned left, centre or right, the block aligned top, middle or bottom. Spaces at the
// end of a wrapped line take no room. Text that does not fit spills over the box.
LaidOutText LayoutText(const FontFace& font, std::string_view utf8, float px, glm::vec2 box,
                       TextAnchor alignment, bool wrap, float lineSpacing);

// The largest size from `px` up to `maxPx` (whole pixels) at which the text fits its box;
// `px` when even that does not fit. The player's larger text sizes grow labels this way.
float FitTextSize(const FontFace& font, std::string_view utf8, float px, float maxPx, glm::vec2 box, bool wrap,
                  float lineSpacing);

// UTF-8 to code points; bad bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view s);

}  // namespace bl
