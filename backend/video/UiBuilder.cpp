/*
 * Turns widget draw items into coloured, textured triangles in the frame's one UI vertex list,
 * described by batches that record texture, depth and scissor. AddUi walks the items in order,
 * handles pictures and panels itself and hands text to AddText; both write through an Emitter,
 * which lengthens the last batch while the state stays the same. Text is laid out in pixels and
 * mapped back to widget units by the label's scale. At the end, a finished frame can list the
 * textures its cameras and overlay name, and reduce its contents to a 64-bit hash.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/video/FrameBuilder.h"
#include "backend/video/GlyphAtlas.h"
#include "backend/video/TextLayout.h"
#include "engine/render/TextureLibrary.h"
#include "engine/core/UserSettings.h"
#include "engine/ui/UIDrawList.h"

namespace bl {
namespace {

// The third component of 1 lets the matrix's translation apply.
glm::vec2 Map(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.f)); }

float Luminance(const Color& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// High contrast: labels in pure white or black (whichever their colour is nearer), with an
// edge of the other; see-through panels made solid so nothing busy shows through them.
Color ContrastText(const Color& c) {
  // Mid grey 0.5 turns white, 0.4 turns black. Alpha is kept, so a fading label still fades.
  return Luminance(c) >= 0.45f ? Color(1.f, 1.f, 1.f, c.a) : Color(0.f, 0.f, 0.f, c.a);
}
Color ContrastPanel(const Color& c) {
  // Panels fainter than 0.35 stay as they are, since making them solid would hide what lies
  // beneath. White at alpha 0.5 becomes an opaque 0.6 grey.
  if (c.a < 0.35f || c.a >= 1.f) return c;
  return Color(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1.f);
}

// Appends triangles under one fixed depth and scissor. Begin must come before Tri or Rect, because
// Tri counts into the last batch.
struct Emitter {
  FrameData& f;
  std::vector<UiBatch>& batches;
  float depth;
  bool depthTest;
  glm::ivec4 scissor;

  void Begin(UiBatch::Source source, const std::string& texture) {
    // Batches count in triangles, not vertices: 12 vertices already stored make the next batch
    // start at 4.
    int first = static_cast<int>(f.ui.size() / 3);
    if (!batches.empty()) {
      UiBatch& b = batches.back();
      // Only the last batch may grow, which keeps the drawing order. Its triangles must also end
      // where the new ones start, as the vertex list is shared with other batch lists that may
      // have added to it since.
      if (b.source == source && b.texture == texture && b.depth == depth && b.depthTest == depthTest &&
          b.scissor == scissor && b.first + b.count == first) {
        return;
      }
    }
    UiBatch b;
    b.source = source;
    b.texture = texture;
    b.first = first;
    b.depth = depth;
    b.depthTest = depthTest;
    b.scissor = scissor;
    batches.push_back(b);
  }
  void Tri(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    f.ui.push_back(a);
    f.ui.push_back(b);
    f.ui.push_back(c);
    ++batches.back().count;
  }
  // A rectangle in widget units with its texture corners.
  void Rect(const glm::mat3& toScreen, glm::vec2 p0, glm::vec2 p1, glm::vec2 t0, glm::vec2 t1, uint32_t col) {
    // Empty or inverted rectangles vanish here, so callers such as the sliced image need not check
    // for borders of zero.
    if (p1.x <= p0.x || p1.y <= p0.y) return;
    UiVertex a{Map(toScreen, p0), t0, col}, b{Map(toScreen, {p1.x, p0.y}), {t1.x, t0.y}, col};
    UiVertex c{Map(toScreen, p1), t1, col}, d{Map(toScreen, {p0.x, p1.y}), {t0.x, t1.y}, col};
    Tri(a, b, c);
    Tri(a, c, d);
  }
};

// The part of the widget a picture covers when it keeps its proportions.
void Fit(const UIDrawItem& item, const ImageData* img, glm::vec2& p0, glm::vec2& p1) {
  p0 = glm::vec2(0.f);
  p1 = item.size;
  if (!item.preserveAspect || !img || img->height == 0 || item.size.y <= 0.f) return;
  float want = static_cast<float>(img->width) / static_cast<float>(img->height);
  float have = item.size.x / item.size.y;
  // A square picture in a 200 by 100 widget: want 1, have 2, so it is 100 wide and runs from x 50
  // to 150. A relatively taller widget gets its bands above and below instead.
  if (have > want) {
    float w = item.size.y * want;
    p0.x = (item.size.x - w) * 0.5f;
    p1.x = p0.x + w;
  } else {
    float h = item.size.x / want;
    p0.y = (item.size.y - h) * 0.5f;
    p1.y = p0.y + h;
  }
}
}  // namespace

void FrameBuilder::AddUi(FrameData& f, const std::vector<UIDrawItem>& items, std::vector<UiBatch>& batches,
                         float depth, bool depthTest, glm::ivec4 scissor, const Fonts& fonts) {
  Emitter e{f, batches, depth, depthTest, scissor};
  const bool contrast = UserSettings::Current().highContrast;
  for (const UIDrawItem& item : items) {
    // Skipped before any batch begins, so an invisible item does not split a run of matching ones.
    if (item.color.a <= 0.f) continue;
    // Only Image items get the contrast treatment here; raw images keep their colour, and text
    // picks its own in AddText.
    uint32_t col = PackColor(contrast && item.kind == UIDrawItem::Kind::Image ? ContrastPanel(item.color) : item.color);
    switch (item.kind) {
      case UIDrawItem::Kind::Text:
        AddText(f, item, batches, depth, depthTest, scissor, fonts);
        break;
      case UIDrawItem::Kind::RawImage: {
        // A library texture wins over a render target of the same name.
        bool target = std::find(rawTargets_.begin(), rawTargets_.end(), item.texture) != rawTargets_.end() &&
                      !TextureLibrary::Has(item.texture);
        e.Begin(target ? UiBatch::Source::Target : UiBatch::Source::Picture, item.texture.empty() ? "white" : item.texture);
        // uvRect holds a corner in x, y and an extent in z, w.
        glm::vec2 t0(item.uvRect.x, item.uvRect.y), t1 = t0 + glm::vec2(item.uvRect.z, item.uvRect.w);
        e.Rect(item.toScreen, {0, 0}, item.size, t0, t1, col);
        break;
      }
      case UIDrawItem::Kind::Image: {
        const std::string& name = item.sprite.empty() ? std::string("white") : item.sprite;
        // May be null; the sliced and tiled branches test for that and fall through to a plain
        // stretched rectangle.
        const ImageData* img = TextureLibrary::Peek(name);  // size and border only
        e.Begin(UiBatch::Source::Sprite, name);
        glm::vec2 p0, p1;
        Fit(item, img, p0, p1);
        glm::vec2 size = p1 - p0;
        if (item.imageType == ImageType::Filled) {
          std::vector<glm::vec2> poly = ImageFillPolygon(item);
          // A fan from the first point: five points give three triangles, fewer than three give
          // none. Writing i + 1 < size, not i < size - 1, keeps an empty polygon from wrapping the
          // unsigned count.
          for (size_t i = 1; i + 1 < poly.size(); ++i) {
            // The points are fractions of the fitted rectangle, so the same value serves as
            // position and texture coordinate.
            auto v = [&](glm::vec2 q) { return UiVertex{Map(item.toScreen, p0 + q * size), q, col}; };
            e.Tri(v(poly[0]), v(poly[i]), v(poly[i + 1]));
          }
        } else if (item.imageType == ImageType::Sliced && img && glm::length(img->border) > 0.f) {
          // Corners keep their size in canvas units (one sprite pixel each), shrinking only
          // when the widget is smaller than two corners.
          glm::vec4 b = img->border;
          // Borders of 20 and 20 in a width of 30 scale by 0.75: the corners take 15 each and the
          // middle column has no width left.
          float kx = b.x + b.z > size.x ? size.x / (b.x + b.z) : 1.f;
          float ky = b.y + b.w > size.y ? size.y / (b.y + b.w) : 1.f;
          float xs[4] = {p0.x, p0.x + b.x * kx, p1.x - b.z * kx, p1.x};
          float ys[4] = {p0.y, p0.y + b.y * ky, p1.y - b.w * ky, p1.y};
          // The texture cuts use the unscaled border, so a shrunken corner shows its whole picture
          // squeezed, not cropped.
          float us[4] = {0.f, b.x / img->width, 1.f - b.z / img->width, 1.f};
          float vs[4] = {0.f, b.y / img->height, 1.f - b.w / img->height, 1.f};
          for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
              e.Rect(item.toScreen, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, col);
            }
          }
        } else if (item.imageType == ImageType::Tiled && img && img->width > 0 && img->height > 0) {
          glm::vec2 tile(img->width, img->height);
          // A width of 100 with 32-pixel tiles needs 4 columns; the last is 4 pixels wide and
          // samples 4 / 32 = 0.125 of the texture. The cap holds one image to 4096 rectangles.
          int nx = std::min(64, static_cast<int>(std::ceil(size.x / tile.x)));
          int ny = std::min(64, static_cast<int>(std::ceil(size.y / tile.y)));
          for (int j = 0; j < ny; ++j) {
            for (int i = 0; i < nx; ++i) {
              glm::vec2 a = p0 + glm::vec2(i, j) * tile;
              glm::vec2 b2 = glm::min(a + tile, p1);
              e.Rect(item.toScreen, a, b2, {0, 0}, (b2 - a) / tile, col);
            }
          }
        } else {
          e.Rect(item.toScreen, p0, p1, {0, 0}, {1, 1}, col);
        }
        break;
      }
    }
  }
}

// Lays out and draws one label. Layout works in screen pixels on a box of item.size * k; dividing
// by k returns each position to the widget units that toScreen expects.
void FrameBuilder::AddText(FrameData& f, const UIDrawItem& item, std::vector<UiBatch>& batches, float depth,
                           bool depthTest, glm::ivec4 scissor, const Fonts& fonts) {
  const FontFace* font = item.bold ? fonts.bold : fonts.regular;
  if (!font || !font->loaded() || !fonts.atlas || item.text.empty() || item.fontSize <= 0.f) return;
  // A label scaled far past the screen (or by nonsense) draws nothing rather than reaching
  // the rasterizer with a size its int arithmetic cannot hold.
  if (!(item.fontPixelSize <= FontFace::kMaxRasterPx)) return;
  // Whole pixels, because the atlas is asked for glyphs by integer size.
  float px = std::max(1.f, std::round(item.fontPixelSize));
  // Lifts small labels to the minimum, but only those at least half of it: with a minimum of 12, a
  // 7 px label grows to 12 and a 5 px one stays 5.
  if (item.fontPixelSize >= 0.5f * minTextPixels) px = std::max(px, std::round(minTextPixels));
  // A font size of 20 shown at 30 pixels gives 1.5, so a widget 100 units wide is a 150 pixel box.
  float k = item.fontPixelSize / item.fontSize;  // pixels per widget unit
  // k is a divisor below; the negated test also turns away NaN.
  if (!(k > 0.f)) return;
  if (item.textScale > 1.f) {
    // The enlarged size is a ceiling, not a promise: FitTextSize stops at what fits the box, and
    // never goes below px. Both ends are whole, so the result is whole too.
    const float most = std::min(FontFace::kMaxRasterPx, std::round(item.fontPixelSize * item.textScale));
    const float fitted = FitTextSize(*font, item.text, px, most, item.size * k, item.wrap, item.lineSpacing);
    px = fitted;
  }
  LaidOutText laid = LayoutText(*font, item.text, px, item.size * k, item.alignment, item.wrap, item.lineSpacing);
  Emitter e{f, batches, depth, depthTest, scissor};
  e.Begin(UiBatch::Source::Glyphs, "");
  const bool contrast = UserSettings::Current().highContrast;
  const Color shown = contrast ? ContrastText(item.color) : item.color;
  uint32_t col = PackColor(shown);
  const glm::mat3& m = item.toScreen;
  // True without rotation, shear or mirroring; only then does snapping to the pixel grid make
  // sense.
  bool axisAligned = std::abs(m[0][1]) < 1e-5f && std::abs(m[1][0]) < 1e-5f && m[0][0] > 0.f && m[1][1] > 0.f;
  int face = item.bold ? 1 : 0;
  // The edge: the glyphs once more in the other colour, a little off each way, beneath.
  std::vector<glm::vec2> passes;
  if (contrast) {
    // The edge grows with the text: 1 pixel up to 20 px, 2 pixels at 28 px.
    const float d = std::max(1.f, std::round(px / 14.f));
    passes = {{-d, 0}, {d, 0}, {0, -d}, {0, d}};
  }
  // The unshifted pass must stay last: it paints over the edge, and the loop gives the label's own
  // colour to the final pass.
  passes.push_back({0, 0});
  const Color edgeColour = Luminance(shown) > 0.5f ? Color(0.f, 0.f, 0.f, item.color.a) : Color(1.f, 1.f, 1.f, item.color.a);
  const uint32_t edge = PackColor(edgeColour);
  for (size_t pass = 0; pass < passes.size(); ++pass) {
  const glm::vec2 shift = passes[pass];
  const uint32_t colour = pass + 1 == passes.size() ? col : edge;
  for (const PlacedGlyph& g : laid.glyphs) {
    const GlyphAtlas::Glyph& gl = fonts.atlas->Get(*font, face, g.codepoint, static_cast<int>(px));
    if (gl.size.x <= 0.f) continue;
    glm::vec2 pen(g.x, g.baseline);
    UiVertex v[4];
    // The glyph's offset leads to its top-left corner and y points up, so the bottom corners lie
    // at minus the height. The texture runs the other way, hence uv1.y at the bottom.
    glm::vec2 corner[4] = {{0, -gl.size.y}, {gl.size.x, -gl.size.y}, {gl.size.x, 0}, {0, 0}};
    glm::vec2 uv[4] = {{gl.uv0.x, gl.uv1.y}, {gl.uv1.x, gl.uv1.y}, {gl.uv1.x, gl.uv0.y}, {gl.uv0.x, gl.uv0.y}};
    if (axisAligned) {
      // Whole pixels keep glyphs sharp.
      glm::vec2 origin = glm::round(Map(m, pen / k)) + shift;
      for (int i = 0; i < 4; ++i) v[i] = {origin + gl.offset + corner[i], uv[i], colour};
    } else {
      // Here the whole corner goes through the matrix, so the glyph and its edge turn with the
      // widget.
      for (int i = 0; i < 4; ++i) v[i] = {Map(m, (pen + gl.offset + corner[i] + shift) / k), uv[i], colour};
    }
    e.Tri(v[0], v[1], v[2]);
    e.Tri(v[0], v[2], v[3]);
  }
  }
}

namespace {
// An FNV-1a style running hash; the order in which values are fed matters.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    // 8 bytes at a time: fast enough to hash a whole frame's vertices every frame.
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      uint64_t w;
      // The copy avoids an unaligned read.
      std::memcpy(&w, b + i, 8);
      h = (h ^ w) * 1099511628211ull;
      // Multiplication carries changes only toward higher bits; the shift folds them back into the
      // low ones.
      h ^= h >> 29;
    }
    for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Hashes raw memory, so T must be a plain value; a type holding pointers would hash addresses
  // instead of contents.
  template <class T>
  void Pod(const T& t) { Bytes(&t, sizeof(T)); }
  template <class T>
  void Vec(const std::vector<T>& v) {
    // The length goes in first, so moving an element from one list to the next changes the stream.
    Pod(v.size());
    if (!v.empty()) Bytes(v.data(), v.size() * sizeof(T));
  }
  void Str(const std::string& s) {
    Pod(s.size());
    Bytes(s.data(), s.size());
    // The library's version joins the name, so a texture that changes version under the same name
    // changes the hash.
    Pod(TextureLibrary::VersionOf(s));
  }
  void Ui(const std::vector<UiBatch>& v) {
    for (auto& b : v) {
      Pod(b.source);
      Str(b.texture);
      Pod(b.first);
      Pod(b.count);
      Pod(b.depth);
      Pod(b.depthTest);
      Pod(b.scissor);
    }
  }
  void Meshes(const std::vector<MeshBatch>& v) {
    for (auto& b : v) {
      Pod(b.mesh);
      Str(b.texture);
      Pod(b.first);
      Pod(b.count);
    }
  }
};
}  // namespace

// Each name appears once, in first-seen order. The search is linear, which suits short lists.
std::vector<std::string> FrameData::TextureNames() const {
  std::vector<std::string> out;
  auto add = [&](const std::string& t) {
    if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  for (auto& c : cameras) {
    for (auto& b : c.opaque) add(b.texture);
    for (auto& b : c.transparent) add(b.texture);
    for (auto& b : c.flats) add(b.texture);
    for (auto& b : c.canvases) add(b.texture);
  }
  for (auto& b : overlay) add(b.texture);
  return out;
}

// A field not fed in here can change without altering the result, so new frame state that affects
// the picture belongs here as well.
uint64_t FrameData::Hash() const {
  Hasher h;
  h.Pod(screen);
  h.Pod(lighting);
  h.Pod(shadow.on);
  h.Pod(shadow.lightViewProjection);
  h.Pod(shadow.soft);
  h.Meshes(shadow.casters);
  for (auto& c : cameras) {
    h.Pod(c.viewProjection);
    h.Pod(c.position);
    h.Pod(c.viewport);
    h.Str(c.target);
    h.Pod(c.targetSize);
    h.Pod(c.clearDepthOnly);
    h.Pod(c.sky);
    h.Pod(c.clearColor);
    h.Meshes(c.opaque);
    h.Meshes(c.transparent);
    for (auto& b : c.flats) {
      h.Str(b.texture);
      h.Pod(b.first);
      h.Pod(b.count);
    }
    h.Ui(c.canvases);
  }
  h.Ui(overlay);
  // Batches hold only ranges into these lists, so the contents must be hashed too.
  h.Vec(instances);
  h.Vec(flats);
  h.Vec(ui);
  return h.h;
}

}  // namespace bl
