/*
 * Loads a TrueType face through stb_truetype and turns UTF-8 text into glyph positions and
 * coverage bitmaps. A face must load before its metric or raster calls mean anything, since they
 * read the font info that Load fills in. LayoutText decodes the text, breaks it into lines
 * measured with the face's advances and kerning, then aligns the block in its box, with y counted
 * upward. FitTextSize runs that same layout at trial sizes, so its answer agrees with what is
 * later drawn.
 */
#include "backend/video/TextLayout.h"

#include <algorithm>

#include <stb_truetype.h>

#include <cmath>
#include <iterator>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bl {

// Owns the mapping. The stb_truetype info keeps a pointer into it, so the bytes must stay mapped
// as long as the info is used.
struct FontFace::Impl {
  // The face file mapped, not read: stb_truetype reads only the tables and glyphs the game
  // shows, so most of a 700 KB face never takes memory.
  const unsigned char* data = nullptr;
  size_t size = 0;
  stbtt_fontinfo info{};
  // In unscaled font units, descent negative; the getters scale them for each requested size.
  int ascent = 0, descent = 0, lineGap = 0;

  ~Impl() { Unmap(); }
  // Clearing the fields makes a second call harmless, as when the destructor runs after a failed
  // Load.
  void Unmap() {
    if (data) munmap(const_cast<unsigned char*>(data), size);
    data = nullptr;
    size = 0;
  }
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

// The old face is dropped first, so a failed load leaves no face at all rather than the previous
// one.
bool FontFace::Load(const std::string& path) {
  loaded_ = false;
  impl_->Unmap();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* map = MAP_FAILED;
  // mmap refuses a zero length, and a directory can be opened but not mapped.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  }
  close(fd);  // the mapping keeps the file
  if (map == MAP_FAILED) return false;
  impl_->data = static_cast<const unsigned char*>(map);
  impl_->size = static_cast<size_t>(st.st_size);
  // Index 0 picks the first face of a collection, or the only one of a plain file; a negative
  // offset means the data is no font.
  int offset = stbtt_GetFontOffsetForIndex(impl_->data, 0);
  if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->data, offset)) {
    impl_->Unmap();
    return false;
  }
  stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
  loaded_ = true;
  return true;
}

// Pixels per font unit: with 2048 units to the em, 16 px gives 16 / 2048 = 0.0078.
float FontFace::Scale(float px) const { return stbtt_ScaleForMappingEmToPixels(&impl_->info, px); }
float FontFace::Ascent(float px) const { return impl_->ascent * Scale(px); }
float FontFace::Descent(float px) const { return impl_->descent * Scale(px); }
float FontFace::LineHeight(float px) const {
  // Descent is negative, so subtracting it adds the depth below the baseline.
  return (impl_->ascent - impl_->descent + impl_->lineGap) * Scale(px);
}
float FontFace::Advance(uint32_t cp, float px) const {
  int adv = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(cp), &adv, &lsb);
  return adv * Scale(px);
}
float FontFace::Kern(uint32_t a, uint32_t b, float px) const {
  return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)) * Scale(px);
}

std::vector<uint8_t> FontFace::Rasterize(uint32_t cp, float px, int& w, int& h, int& x0, int& y0) const {
  // The bitmap box is computed in int: a size far past any glyph the atlas can hold would
  // overflow it, so such sizes (and nonsense ones) rasterize nothing.
  if (!(px > 0.f && px <= kMaxRasterPx)) {
    w = h = x0 = y0 = 0;
    return {};
  }
  float s = Scale(px);
  int x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(cp), s, s, &x0, &y0, &x1, &y1);
  w = x1 - x0;
  h = y1 - y0;
  // A space has an empty box: no bitmap, and a zero size that tells the caller to draw nothing.
  if (w <= 0 || h <= 0) {
    w = h = 0;
    return {};
  }
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The stride equals the width, so rows are packed without gaps.
  stbtt_MakeCodepointBitmap(&impl_->info, out.data(), w, h, w, s, s, static_cast<int>(cp));
  return out;
}

std::string FindFont(bool bold) {
  const char* dirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                        "/usr/share/fonts/dejavu/"};
  const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  for (const char* d : dirs) {
    std::string p = std::string(d) + file;
    struct stat st{};
    if (stat(p.c_str(), &st) == 0) return p;
  }
  return {};
}

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The sequence length from the lead byte's high bits; 0 marks a stray continuation byte or an
    // impossible lead.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits. For C3 A9 the mask is 0x1F, leaving 3, and (3 << 6) |
    // 0x29 gives U+00E9.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Only one byte is skipped, so a good character after a broken lead survives: C3 41 gives
    // U+FFFD, then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(len);
  }
  return out;
}

LaidOutText LayoutText(const FontFace& font, std::string_view utf8, float px, glm::vec2 box,
                       TextAnchor alignment, bool wrap, float lineSpacing) {
  std::vector<uint32_t> cps = DecodeUtf8(utf8);
  struct Line {
    std::vector<std::pair<uint32_t, float>> glyphs;  // code point, x
    float width = 0.f;
  };
  std::vector<Line> lines(1);
  // Measures without placing; `before` is the glyph to kern the first one against, 0 for none.
  auto widthOf = [&](const std::vector<uint32_t>& word, size_t from, size_t to, uint32_t before) {
    float w = 0.f;
    uint32_t prev = before;
    for (size_t i = from; i < to; ++i) {
      if (prev) w += font.Kern(prev, word[i], px);
      w += font.Advance(word[i], px);
      prev = word[i];
    }
    return w;
  };
  float pen = 0.f;
  uint32_t prev = 0;
  auto place = [&](uint32_t cp) {
    Line& l = lines.back();
    if (prev) pen += font.Kern(prev, cp, px);
    l.glyphs.push_back({cp, pen});
    pen += font.Advance(cp, px);
    // Spaces move the pen but not the width, so trailing ones do not shift a centred or
    // right-aligned line.
    if (cp != ' ') l.width = pen;
    prev = cp;
  };
  auto newLine = [&] {
    lines.emplace_back();
    pen = 0.f;
    prev = 0;
  };
  size_t i = 0;
  while (i < cps.size()) {
    uint32_t cp = cps[i];
    if (cp == '\n') {
      newLine();
      ++i;
      continue;
    }
    if (cp == ' ' || cp == '\t' || !wrap) {
      place(cp == '\t' ? ' ' : cp);
      ++i;
      continue;
    }
    size_t end = i;
    while (end < cps.size() && cps[end] != ' ' && cps[end] != '\n' && cps[end] != '\t') ++end;
    float w = widthOf(cps, i, end, prev);
    // The pen test avoids an empty line before a first word that is too wide; the 0.01 absorbs
    // float rounding.
    if (pen > 0.f && pen + w > box.x + 0.01f) newLine();
    const bool longerThanALine = widthOf(cps, i, end, 0) > box.x + 0.01f;
    for (size_t k = i; k < end; ++k) {
      float a = font.Advance(cps[k], px);
      // A word longer than the whole line breaks where it reaches the edge.
      if (longerThanALine && pen > 0.f && pen + a > box.x + 0.01f) newLine();
      place(cps[k]);
    }
    i = end;
  }

  LaidOutText out;
  const float ascent = font.Ascent(px), descent = font.Descent(px);
  const float lh = font.LineHeight(px) * lineSpacing;
  const int n = static_cast<int>(lines.size());
  out.height = ascent - descent + lh * static_cast<float>(n - 1);
  // The alignment value is read as a 3 by 3 grid: 4 gives row 1, column 1, the middle centre.
  const int row = static_cast<int>(alignment) / 3, col = static_cast<int>(alignment) % 3;
  float first;
  if (row == 0) {
    first = box.y - ascent;
  } else if (row == 1) {
    float block = ascent - descent + lh * (n - 1);
    // Box 100, ascent 15, descent -5, line height 24, two lines: the block is 44 and the first
    // baseline 57, leaving 28 pixels above and below.
    first = (box.y + block) * 0.5f - ascent;
  } else {
    first = -descent + lh * (n - 1);
  }
  for (int li = 0; li < n; ++li) {
    const Line& l = lines[static_cast<size_t>(li)];
    float x0 = col == 0 ? 0.f : col == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
    float baseline = first - lh * li;
    for (auto& [cp, x] : l.glyphs) {
      if (cp == ' ') continue;
      out.glyphs.push_back({cp, x0 + x, baseline});
    }
    out.lineWidths.push_back(l.width);
  }
  return out;
}

bool LaidOutText::Overflows(glm::vec2 box) const {
  if (height > box.y + 0.5f) return true;
  return std::any_of(lineWidths.begin(), lineWidths.end(), [&](float w) { return w > box.x + 0.5f; });
}

float FitTextSize(const FontFace& font, std::string_view utf8, float px, float maxPx, glm::vec2 box, bool wrap,
                  float lineSpacing) {
  if (maxPx <= px) return px;
  // Alignment changes neither widths nor height, so any anchor serves for the test.
  auto fits = [&](float size) {
    return !LayoutText(font, utf8, size, box, TextAnchor::UpperLeft, wrap, lineSpacing).Overflows(box);
  };
  if (fits(maxPx)) return maxPx;
  if (!fits(px)) return px;
  // Fits at px, not at maxPx: halve the gap down to a whole pixel.
  float lo = px, hi = maxPx;
  while (hi - lo > 1.f) {
    float mid = std::floor((lo + hi) * 0.5f);
    // With fractional sizes the midpoint can round down to `lo` or below: 16.2 and 17.3 give 16.
    // Stopping keeps the result from dropping under `px` and the loop from running on.
    if (mid <= lo) break;
    (fits(mid) ? lo : hi) = mid;
  }
  return lo;
}

}  // namespace bl
