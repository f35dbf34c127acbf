/*
 * Paints one card picture in layers and registers its recipe by name. The canvas is wider than it
 * is high, so shapes are measured in a space where both axes use the card's width as their unit.
 * The background comes first, then the band, photo, text lines, star and stripes over it.
 */
#include "game/art/MenuArt.h"

#include "engine/render/PictureKit.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
using namespace picture;

// A driving licence: pink-white card, blue header band, the holder's photo, lines of
// details, a gold star for a passed test and the coloured stripes of the categories.
ImageData LicenceCard() {
  Canvas cv(512, 324, Rgb(0.96f, 0.9f, 0.92f));
  const float aspect = 324.f / 512.f;
  // Shrinks y by 324/512, about 0.63, so circles and the star stay round. Centres pass through
  // at(); a half-height given as a share of the card's height needs "* aspect" as well.
  auto at = [aspect](vec2 p) { return vec2(p.x, p.y * aspect); };
  cv.Shade([](vec2 p) { return Rgb(0.97f - 0.05f * p.y, 0.9f + 0.04f * p.x, 0.93f); });
  cv.Paint([&](vec2 p) { return RoundBox(at(p), at({0.5f, 0.9f}), {0.5f, 0.1f * aspect}, 0.f); },
           Rgb(0.12f, 0.3f, 0.68f));
  cv.Paint([&](vec2 p) { return RoundBox(at(p), at({0.2f, 0.45f}), {0.13f, 0.3f * aspect}, 0.01f); },
           Rgb(0.72f, 0.8f, 0.88f));
  cv.Paint([&](vec2 p) { return Circle(at(p), at({0.2f, 0.55f}), 0.065f); }, Rgb(0.33f, 0.36f, 0.44f));
  cv.Paint([&](vec2 p) { return RoundBox(at(p), at({0.2f, 0.27f}), {0.1f, 0.09f * aspect}, 0.05f); },
           Rgb(0.33f, 0.36f, 0.44f));
  const float rows[] = {0.7f, 0.58f, 0.46f, 0.34f};
  for (int i = 0; i < 4; ++i) {
    const float len = i % 2 ? 0.22f : 0.3f;
    cv.Paint([&, i, len](vec2 p) {
      return Segment(at(p), at({0.42f, rows[i]}), at({0.42f + len, rows[i]}), 0.012f);
    }, Rgb(0.3f, 0.32f, 0.4f, 0.85f));
  }
  cv.Paint([&](vec2 p) { return Star(at(p), at({0.86f, 0.5f}), 0.09f, 0.038f); }, Rgb(1.f, 0.78f, 0.15f));
  const vec4 stripes[] = {Rgb(0.9f, 0.3f, 0.3f), Rgb(0.3f, 0.75f, 0.4f), Rgb(0.25f, 0.55f, 0.95f)};
  for (int i = 0; i < 3; ++i) {
    cv.Paint([&, i](vec2 p) {
      // Centres fall at x = 0.5, 0.62 and 0.74; with half-widths of 0.05 that leaves gaps of 0.02.
      return RoundBox(at(p), at({0.5f + 0.12f * i, 0.12f}), {0.05f, 0.02f}, 0.01f);
    }, stripes[i]);
  }
  return cv.Finish(false);
}

}  // namespace

void RegisterMenuArt() { TextureLibrary::DefineRecipe("licence_card", LicenceCard); }

}  // namespace bl
