/*
 * Draws two pictures out of distance shapes, where a value below zero means inside, and registers
 * them by name. Each recipe starts a fresh canvas and paints from back to front, so a later shape
 * covers an earlier one and the order of the Paint calls matters. Positions are fractions of the
 * canvas, with y upwards.
 */
#include "game/art/LoadingArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/PictureKit.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
using namespace picture;
using vec2 = glm::vec2;

ImageData Tyre() {
  Canvas cv(192, 192);
  const vec2 c(0.5f, 0.5f);
  cv.Paint([c](vec2 p) { return Circle(p, c, 0.48f); }, Grey(0.1f));
  // Tread blocks round the edge, so the spin reads.
  cv.Paint(
      [c](vec2 p) {
        const vec2 d = p - c;
        const float a = std::atan2(d.y, d.x);
        // atan2 gives -pi to pi, so the scaled angle runs from -12 to 12; adding 24 keeps fmod's
        // input positive and k within 0 to 1, once per block.
        const float k = std::fmod(a / (2 * kPi) * 24.f + 24.f, 1.f);
        const float ring = std::abs(glm::length(d) - 0.43f) - 0.035f;
        // max keeps only what lies in both the ring (radius 0.395 to 0.465) and the middle 48% of
        // each step.
        return std::max(ring, std::abs(k - 0.5f) * 0.25f - 0.06f);
      },
      Grey(0.24f));
  cv.Paint([c](vec2 p) { return Circle(p, c, 0.29f); }, Grey(0.72f));
  cv.Paint([c](vec2 p) { return Circle(p, c, 0.25f); }, Grey(0.36f));
  for (int i = 0; i < 5; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 5.f + kPi / 2;
    const vec2 tip = c + 0.235f * vec2(std::cos(a), std::sin(a));
    cv.Paint([c, tip](vec2 p) { return Segment(p, c, tip, 0.045f); }, Grey(0.82f));
  }
  cv.Paint([c](vec2 p) { return Circle(p, c, 0.07f); }, Grey(0.9f));
  cv.Paint([c](vec2 p) { return Circle(p, c, 0.03f); }, Grey(0.4f));
  return cv.Finish(false);
}

ImageData Gift() {
  Canvas cv(128, 128);
  const vec4 red = Rgb(0.9f, 0.22f, 0.25f), dark = Rgb(0.7f, 0.12f, 0.16f);
  const vec4 ribbon = Rgb(1.f, 0.84f, 0.25f);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.36f}, {0.36f, 0.28f}, 0.04f); }, dark);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.37f}, {0.33f, 0.25f}, 0.03f); }, red);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.66f}, {0.42f, 0.08f}, 0.03f); }, red);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.46f}, {0.06f, 0.32f}, 0.01f); }, ribbon);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.66f}, {0.42f, 0.03f}, 0.01f); }, ribbon);
  for (float sx : {-1.f, 1.f}) {
    // abs() less 0.035 hollows the disc into a loop, from radius 0.065 to 0.135.
    cv.Paint([sx](vec2 p) { return std::abs(Circle(p, {0.5f + sx * 0.13f, 0.83f}, 0.1f)) - 0.035f; },
             ribbon);
  }
  cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.77f}, 0.05f); }, ribbon);
  return cv.Finish(false);
}

}  // namespace

void RegisterLoadingArt() {
  TextureLibrary::DefineRecipe("tyre", Tyre);
  TextureLibrary::DefineRecipe("gift", Gift);
}

}  // namespace bl
