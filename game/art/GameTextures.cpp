/*
 * Builds the game's ground surfaces, particles and interface sprites from formulas, so no image
 * files are read here. Surfaces compute a colour for each uv point; sprites lay painted shapes on
 * a canvas, a later shape covering an earlier one. Shapes are signed distances, negative inside:
 * std::min joins two, std::max with a negated one cuts it out, std::abs(d) - w turns an edge into
 * a band, and taking a constant away makes a shape grow. Coordinates run from 0 to 1 with y
 * upwards. Control starts in RegisterGameTextures, which hands the library a table of names and
 * closures; a picture is drawn when its closure is called.
 */
#include "game/art/GameTextures.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/PictureKit.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
using namespace picture;
using Make = TextureLibrary::Recipe;

// Shared by the asphalt and road recipes, so the two match wherever the road has no paint. Soft
// noise around 0.31 gives the patches and a per-texel hash adds the grit.
vec4 AsphaltAt(vec2 uv) {
  float n = Fbm(uv, 8, 11);
  // Scaling by 256 gives one hash cell per texel at the 256 x 256 size that both callers use; at
  // another size the specks would no longer be one texel big.
  float speck = Hash(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 5);
  float v =
      0.31f + (n - 0.5f) * 0.07f + (speck > 0.93f ? 0.06f : 0.f) - (speck < 0.05f ? 0.04f : 0.f);
  return Grey(v);
}

// A rounded button: a darker lip under a face that brightens towards the top.
ImageData Button(vec4 tint) {
  Canvas cv(64, 64);
  // Shapes are measured in fractions of the canvas, so a 22 pixel corner is divided by the canvas
  // size of 64.
  float r = 22.f / 64.f;
  cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.48f}, {0.47f, 0.46f}, r); }, Mul(tint, 0.62f));
  cv.Paint(
      [&](vec2 p) {
        // The face spans y from 0.09 to 0.97 and the lip from 0.02 to 0.94, so about 0.07 of the
        // canvas, some 4 pixels, of the darker lip shows at the bottom and none at the top. The
        // face must be painted second to cover the rest.
        return RoundBox(p, {0.5f, 0.53f}, {0.47f, 0.44f}, r);
      },
      [&](vec2 p) { return Mul(tint, 0.84f + 0.16f * p.y); });
  // Slice borders of 26 pixels on each side leave 64 - 2 * 26 = 12 pixels in the middle to
  // stretch.
  return cv.Finish(false, vec4(26.f));
}

// Draws on a square canvas without slice borders. The callback runs before this returns, so a
// caller may capture its own locals by reference.
ImageData Icon(const std::function<void(Canvas&)>& draw, int size = 128) {
  Canvas cv(size, size);
  draw(cv);
  return cv.Finish(false);
}

// Turns an outline counter-clockwise about the picture's centre, not the origin, so the result
// stays within the picture. The vector is taken by value, so the caller's points are untouched.
std::vector<vec2> Rotated(std::vector<vec2> v, float deg) {
  float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
  for (auto& p : v) {
    // Example at 90 degrees: the arrow tip (0.9, 0.5) gives q = (0.4, 0), which turns into (0,
    // 0.4) and lands on (0.5, 0.9), pointing up.
    vec2 q = p - vec2(0.5f);
    p = vec2(0.5f) + vec2(q.x * c - q.y * s, q.x * s + q.y * c);
  }
  return v;
}

// The one outline behind the four arrow icons; the others are this one rotated. It is symmetric
// about y = 0.5, and the head starts at x = 0.55.
std::vector<vec2> ArrowRight() {
  return {{0.12f, 0.38f}, {0.55f, 0.38f}, {0.55f, 0.2f}, {0.9f, 0.5f},
          {0.55f, 0.8f},  {0.55f, 0.62f}, {0.12f, 0.62f}};
}

// Stops at x = 0.52 to leave the right side free for the waves of sound_on and the cross of
// sound_off.
std::vector<vec2> Speaker() {
  return {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.18f},
          {0.52f, 0.82f}, {0.3f, 0.62f}, {0.12f, 0.62f}};
}

// The rim is the star grown by 0.015 and the fill is the same star shrunk by 0.035, so a band of
// about 0.05 stays visible around it. The rim has to be painted first.
void StarIcon(Canvas& cv, vec4 fill, vec4 rim) {
  cv.Paint([](vec2 p) { return Star(p, {0.5f, 0.47f}, 0.47f, 0.2f) - 0.015f; }, rim);
  cv.Paint(
      [](vec2 p) {
        // The shade factor 0.88 + 0.2 * y passes 1 at y = 0.6, so the upper points come out
        // brighter than the given fill.
        return Star(p, {0.5f, 0.47f}, 0.47f, 0.2f) + 0.035f;
      },
      [fill](vec2 p) { return Mul(fill, 0.88f + 0.2f * p.y); });
}

// Building the table draws nothing. The closures outlive this function, so they capture the
// colours by value; a reference to a local here would dangle. The inner callbacks can use [&]
// because they run while their recipe is still running.
std::vector<std::pair<const char*, Make>> Recipes() {
  const vec4 white = Grey(1.f);
  const vec4 gold = Rgb(1.f, 0.78f, 0.12f), goldDark = Rgb(0.82f, 0.46f, 0.05f);
  return {
      {"asphalt", [] { return Surface(256, 256, AsphaltAt); }},
      {"road",
       [] {
         return Surface(256, 256, [](vec2 uv) {
           vec4 c = AsphaltAt(uv);
           // The two edge lines mirror each other about u = 0.5 and are 0.02 wide, about 5 texels
           // of 256.
           bool edge = (uv.x > 0.035f && uv.x < 0.055f) || (uv.x > 0.945f && uv.x < 0.965f);
           // The dash fills 0.3 of v and stays clear of both ends, so repeating the tile gives 30%
           // paint and 70% gap with no dash cut at a seam.
           bool dash = uv.x > 0.492f && uv.x < 0.508f && uv.y > 0.15f && uv.y < 0.45f;
           // Paint replaces the asphalt colour rather than blending with it, so the grit doesn't
           // show through; the noise only varies its brightness a little.
           if (edge || dash) c = Grey(0.9f + 0.05f * Fbm(uv, 16, 3));
           return c;
         });
       }},
      {"lane_markings",
       [] {
         return Surface(32, 128, [](vec2 uv) {
           bool on = uv.x > 0.3f && uv.x < 0.7f && uv.y < 0.5f;
           // The gap keeps the same grey with zero alpha. With black there instead, texture
           // filtering would pull a dark fringe into the dash edges.
           return on ? Grey(0.93f) : Grey(0.93f, 0.f);
         });
       }},
      {"grass",
       [] {
         return Surface(256, 256, [](vec2 uv) {
           float n = Fbm(uv, 6, 21),
                 m = Hash(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 9);
           // One factor scales all three channels, which varies brightness but keeps the hue. Both
           // noises are centred on 0.5, so k averages around 0.86: n makes broad patches, m the
           // fine grain of single texels.
           float k = 0.86f + (n - 0.5f) * 0.3f + (m - 0.5f) * 0.1f;
           return Rgb(0.34f * k, 0.58f * k, 0.24f * k);
         });
       }},
      {"dirt",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           // Works like grass, with patches only and no per-texel grain.
           float k = 0.85f + (Fbm(uv, 8, 31) - 0.5f) * 0.35f;
           return Rgb(0.52f * k, 0.41f * k, 0.29f * k);
         });
       }},
      {"concrete",
       [] {
         return Surface(128, 128,
                        [](vec2 uv) { return Grey(0.72f + (Fbm(uv, 16, 41) - 0.5f) * 0.08f); });
       }},
      {"pavement",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           // Splits the tile into 4 x 4 slabs, with f running from 0 to 1 within each. The factor
           // must stay whole, or the slabs would be cut off at the tile's edge.
           vec2 f = glm::fract(uv * 4.f);
           // Grout is drawn on the low sides only. The next slab, or the next repeat of the tile,
           // supplies the line on the other side, so joints are not doubled.
           bool grout = f.x < 0.04f || f.y < 0.04f;
           return Grey(grout ? 0.55f : 0.74f + (Fbm(uv, 8, 51) - 0.5f) * 0.06f);
         });
       }},
      {"kerb",
       [] {
         return Surface(32, 128, [](vec2 uv) {
           float n = (Fbm(uv, 4, 61) - 0.5f) * 0.05f;
           // One repeat holds one red and one white block, so they alternate along v. Adding the
           // same n to each channel changes brightness alike in both.
           return uv.y < 0.5f ? Rgb(0.80f + n, 0.13f + n, 0.11f + n) : Grey(0.92f + n);
         });
       }},
      {"brick",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           // There are eight courses. The count must be even, because odd courses are shifted:
           // course 7 is then followed by an unshifted course 0 in the next repeat.
           float row = std::floor(uv.y * 8);
           // Odd courses move by half a brick. At u = 0.1, course 0 gives x = 0.4 and course 1
           // gives x = 0.9, so the upright joints don't line up.
           float x = uv.x * 4 + (static_cast<int>(row) % 2) * 0.5f;
           vec2 f(glm::fract(x), glm::fract(uv.y * 8));
           bool mortar = f.x < 0.05f || f.y < 0.1f;
           // Hashing the whole brick number and the course gives every texel of that cell the same
           // shade, so the variation goes from brick to brick.
           float k = 0.9f + Hash(static_cast<int>(std::floor(x)), static_cast<int>(row), 71) * 0.2f;
           return mortar ? Grey(0.78f) : Rgb(0.66f * k, 0.3f * k, 0.22f * k);
         });
       }},
      {"building",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           vec2 f = glm::fract(uv * vec2(4.f, 4.f));
           // Each of the 4 x 4 cells holds one window, and the margins left around it form the
           // wall between windows.
           bool window = f.x > 0.2f && f.x < 0.8f && f.y > 0.25f && f.y < 0.8f;
           // The glass gets lighter from the sill up: at f.y = 0.8 red rises by 0.18 * 0.55, from
           // 0.32 to about 0.42. The last component added is 0, so alpha is unchanged.
           if (window)
             return Rgb(0.32f, 0.43f, 0.56f) +
                    vec4(0.18f * (f.y - 0.25f), 0.18f * (f.y - 0.25f), 0.2f * (f.y - 0.25f), 0.f);
           return Rgb(0.86f, 0.81f, 0.71f) * (0.97f + 0.03f * Fbm(uv, 8, 81));
         });
       }},
      {"wood",
       [] {
         return Surface(64, 128, [](vec2 uv) {
           // Over the tile u * 12 * pi makes six full waves, so the grain meets itself at the
           // seam; an odd factor would end half a wave off. The noise bends the lines, and the
           // final scaling maps the sine from -1..1 to 0..1.
           float g = std::sin((uv.x * 12 + Fbm(uv, 4, 91) * 3) * kPi) * 0.5f + 0.5f;
           float k = 0.82f + 0.18f * g;
           return Rgb(0.62f * k, 0.43f * k, 0.26f * k);
         });
       }},
      {"metal",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           // The noise is sampled 64 times across u but only 4 times along v, which stretches it
           // into brushed streaks running along v.
           return Grey(0.64f + (Noise(uv.x * 64, uv.y * 4, 64, 4, 101) - 0.5f) * 0.1f);
         });
       }},
      {"hazard",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           // Diagonal stripes. Going one tile along u or v adds exactly 2 before fract, so the
           // stripes continue over both seams; a factor that isn't whole or half of a whole
           // pattern would break them. For example, uv (0.1, 0.1) gives 0.4, yellow, and (0.2,
           // 0.2) gives 0.8, black.
           return glm::fract((uv.x + uv.y) * 2.f) < 0.5f ? Rgb(0.98f, 0.8f, 0.1f) : Grey(0.12f);
         });
       }},
      {"barrier",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           // Uses the hazard stripe formula, so the factor 2 has to stay whole here too.
           return glm::fract((uv.x + uv.y) * 2.f) < 0.5f ? Rgb(0.85f, 0.12f, 0.1f) : Grey(0.95f);
         });
       }},
      {"chevrons",
       [] {
         Canvas cv(64, 64);
         cv.Paint(
             [](vec2 p) {
               // Two thick strokes meet at (0.5, 0.7), above their outer ends at y = 0.3, so the
               // arrow points towards increasing v.
               return std::min(Segment(p, {0.15f, 0.3f}, {0.5f, 0.7f}, 0.09f),
                               Segment(p, {0.85f, 0.3f}, {0.5f, 0.7f}, 0.09f));
             },
             Grey(1.f));
         // Passes true where the other canvas pictures pass false: this is the one canvas picture
         // meant to repeat as a tiling surface.
         return cv.Finish(true);
       }},
      // Particles
      {"smoke",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           // Distance from the centre, scaled to be 1 at the middle of each side. Corners go
           // beyond 1, and the clamp below makes them fully transparent, so the square never
           // shows.
           float d = glm::length(uv - vec2(0.5f)) * 2.f;
           float a = std::clamp(1.f - d, 0.f, 1.f) * (0.6f + 0.4f * Fbm(uv, 4, 111));
           // The colour stays white and only alpha carries the puff. The smoothstep curve flattens
           // both ends: 0.5 stays 0.5, while 0.1 drops to 0.028, giving a soft outline.
           return Grey(1.f, a * a * (3 - 2 * a));
         });
       }},
      {"spark",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           // Folds the four quadrants into one, so the formulas below make a symmetric spark.
           vec2 q = glm::abs(uv - vec2(0.5f)) * 2.f;
           float core = std::clamp(1.f - glm::length(q) * 2.5f, 0.f, 1.f);
           // The smaller coordinate is near 0 along the axes, which gives a cross of thin rays;
           // the second factor fades them out to nothing at the border. At q = (0.5, 0) the core
           // is already 0 and the ray gives 0.5.
           float rays = std::clamp(1.f - std::min(q.x, q.y) * 12.f, 0.f, 1.f) *
                        std::clamp(1.f - std::max(q.x, q.y), 0.f, 1.f);
           // At the centre core and rays are both 1, so the sum needs the cap.
           return Grey(1.f, std::min(1.f, core + rays));
         });
       }},
      // Sprites
      {"panel",
       [] {
         Canvas cv(64, 64);
         float r = 18.f / 64.f;
         cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.48f, 0.48f}, r); }, Grey(0.8f));
         cv.Paint(
             [&](vec2 p) {
               // The face is inset by 0.03 and its corner radius shrinks by the same amount, which
               // keeps the two corners concentric and the grey rim equally wide around them.
               return RoundBox(p, {0.5f, 0.5f}, {0.45f, 0.45f}, r - 0.03f);
             },
             Grey(1.f));
         // The outer corner ends 0.02 * 64 + 18 = 19.3 pixels in, just within the 20 pixel border.
         // A larger radius needs a larger border, or stretching would distort the curve.
         return cv.Finish(false, vec4(20.f));
       }},
      {"panel_outline",
       [] {
         Canvas cv(64, 64);
         cv.Paint(
             [&](vec2 p) {
               // A band 0.03 to either side of the box edge. Its outer side reaches 0.45 + 0.03 =
               // 0.48 from the centre, still inside the canvas.
               return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.45f, 0.45f}, 0.25f)) - 0.03f;
             },
             Grey(1.f));
         return cv.Finish(false, vec4(20.f));
       }},
      {"highlight",
       [] {
         Canvas cv(64, 64);
         cv.Paint(
             [&](vec2 p) {
               // This band is narrower than the solid one painted over it, so what shows of it
               // comes from the extra 0.08 given to Paint. The box is smaller than
               // panel_outline's, which leaves room around it.
               return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.4f, 0.4f}, 0.25f)) - 0.02f;
             },
             Grey(1.f, 0.6f), 0.08f);
         cv.Paint(
             [&](vec2 p) {
               return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.4f, 0.4f}, 0.25f)) - 0.025f;
             },
             Grey(1.f));
         return cv.Finish(false, vec4(24.f));
       }},
      {"shadow",
       [] {
         Canvas cv(64, 64);
         cv.Paint(
             [&](vec2 p) {
               // The half size of 0.3 leaves a margin of 0.2, about 13 pixels, on every side for
               // the shadow to fade out in.
               return RoundBox(p, {0.5f, 0.5f}, {0.3f, 0.3f}, 0.2f);
             },
             Grey(0.f, 0.5f), 0.3f);
         return cv.Finish(false, vec4(28.f));
       }},
      {"button", [white] { return Button(white); }},
      {"btn_green", [] { return Button(Rgb(0.30f, 0.78f, 0.30f)); }},
      {"btn_red", [] { return Button(Rgb(0.90f, 0.26f, 0.22f)); }},
      {"btn_blue", [] { return Button(Rgb(0.22f, 0.55f, 0.92f)); }},
      {"btn_yellow", [] { return Button(Rgb(1.0f, 0.80f, 0.16f)); }},
      {"btn_orange", [] { return Button(Rgb(1.0f, 0.58f, 0.14f)); }},
      {"btn_grey", [] { return Button(Grey(0.62f)); }},
      {"bar",
       [] {
         Canvas cv(32, 32);
         cv.Paint(
             [](vec2 p) {
               return RoundBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.3f);
             },
             Grey(1.f));
         return cv.Finish(false, vec4(10.f));
       }},
      {"rounded",
       [] {
         Canvas cv(32, 32);
         cv.Paint(
             [](vec2 p) {
               // The same shape as bar, registered under its own name; a change to one doesn't
               // reach the other.
               return RoundBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.3f);
             },
             Grey(1.f));
         return cv.Finish(false, vec4(10.f));
       }},
      // The keyboard focus: a rounded outline, sliced to any button's size.
      {"focus_frame",
       [] {
         Canvas cv(48, 48);
         cv.Paint(
             [](vec2 p) {
               return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.42f, 0.42f}, 0.3f)) - 0.05f;
             },
             Grey(1.f));
         return cv.Finish(false, vec4(18.f));
       }},
      {"gradient",
       [] {
         // The inner lambda is called on the spot, so the recipe returns the finished image and
         // not a function.
         return [] {
           Canvas cv(4, 64);
           // White throughout, with alpha rising from the bottom to the top. Nothing varies across
           // u, so 4 pixels of width are enough.
           cv.Shade([](vec2 uv) { return Grey(1.f, uv.y); });
           return cv.Finish(false);
         }();
       }},
      {"circle",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.48f); }, Grey(1.f));
         });
       }},
      {"ring",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::abs(Circle(p, {0.5f, 0.5f}, 0.42f)) - 0.05f;
               },
               Grey(1.f));
         });
       }},
      {"round_button",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.47f}, 0.46f); }, Grey(0.62f));
           cv.Paint(
               [](vec2 p) {
                 // The same lip and face idea as Button: the face's lower edge is at 0.07 and the
                 // lip's at 0.01, so a crescent of grey shows underneath.
                 return Circle(p, {0.5f, 0.52f}, 0.45f);
               },
               [](vec2 p) { return Grey(0.84f + 0.16f * p.y); });
         });
       }},
      {"star",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Star(p, {0.5f, 0.47f}, 0.47f, 0.2f); }, Grey(1.f));
         });
       }},
      {"star_full",
       [gold, goldDark] { return Icon([&](Canvas& cv) { StarIcon(cv, gold, goldDark); }); }},
      {"star_empty",
       [] {
         // Goes through StarIcon like star_full, so the two have identical outlines and one can
         // replace the other without a visible shift.
         return Icon(
             [](Canvas& cv) { StarIcon(cv, Rgb(0.42f, 0.44f, 0.5f), Rgb(0.25f, 0.26f, 0.3f)); });
       }},
      {"lock",
       [gold, goldDark] {
         return Icon([&](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 // The upper half circle of the shackle, from angle 0 to pi, ending at x = 0.3 and
                 // x = 0.7, where the two legs below take over.
                 return Arc(p, {0.5f, 0.55f}, 0.2f, 0.055f, 0.f, kPi);
               },
               Grey(0.72f));
           cv.Paint(
               [](vec2 p) {
                 // The legs run down to y = 0.4, below the body's top edge at 0.54. The body is
                 // painted later and hides their ends.
                 return Segment(p, {0.3f, 0.55f}, {0.3f, 0.4f}, 0.055f);
               },
               Grey(0.72f));
           cv.Paint(
               [](vec2 p) {
                 return Segment(p, {0.7f, 0.55f}, {0.7f, 0.4f}, 0.055f);
               },
               Grey(0.72f));
           cv.Paint(
               [](vec2 p) {
                 return RoundBox(p, {0.5f, 0.3f}, {0.32f, 0.24f}, 0.07f);
               },
               goldDark);
           // Inset by 0.03 and raised by 0.01, so the dark rim is 0.04 thick at the bottom and
           // 0.02 at the top.
           cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.31f}, {0.29f, 0.21f}, 0.05f); }, gold);
           cv.Paint(
               [](vec2 p) {
                 return std::min(Circle(p, {0.5f, 0.35f}, 0.06f),
                                 Segment(p, {0.5f, 0.33f}, {0.5f, 0.2f}, 0.025f));
               },
               Rgb(0.35f, 0.22f, 0.05f));
         });
       }},
      {"coin",
       [gold, goldDark] {
         return Icon([&](Canvas& cv) {
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.47f); }, goldDark);
           // Sits 0.02 above the rim's centre, which makes the dark edge thicker below (0.07) than
           // above (0.03).
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.52f}, 0.42f); }, gold);
           cv.Paint(
               [](vec2 p) {
                 return std::abs(Circle(p, {0.5f, 0.52f}, 0.33f)) - 0.02f;
               },
               Rgb(1.f, 0.9f, 0.45f));
           cv.Paint(
               [](vec2 p) {
                 return Star(p, {0.5f, 0.51f}, 0.22f, 0.1f);
               },
               Rgb(1.f, 0.92f, 0.55f));
         });
       }},
      {"arrow_right",
       [] {
         return Icon([](Canvas& cv) {
           // Growing the outline by 0.01 also rounds its outer corners a little.
           cv.Paint([](vec2 p) { return Polygon(p, ArrowRight()) - 0.01f; }, Grey(1.f));
         });
       }},
      {"arrow_up",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Polygon(p, Rotated(ArrowRight(), 90)) - 0.01f; },
                    Grey(1.f));
         });
       }},
      {"arrow_left",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Polygon(p, Rotated(ArrowRight(), 180)) - 0.01f; },
                    Grey(1.f));
         });
       }},
      {"arrow_down",
       [] {
         return Icon([](Canvas& cv) {
           // A turn of 270 degrees takes the tip from (0.9, 0.5) to (0.5, 0.1), pointing down.
           cv.Paint([](vec2 p) { return Polygon(p, Rotated(ArrowRight(), 270)) - 0.01f; },
                    Grey(1.f));
         });
       }},
      {"steering_wheel",
       [] {
         return Icon([](Canvas& cv) {
           vec2 c(0.5f, 0.5f);
           vec4 dark = Grey(0.16f), mid = Grey(0.3f);
           cv.Paint([&](vec2 p) { return std::abs(Circle(p, c, 0.41f)) - 0.07f; }, dark);
           // A lighter streak on the upper part of the rim. It starts and stops 0.35 radians,
           // about 20 degrees, above the horizontal.
           cv.Paint([&](vec2 p) { return Arc(p, c, 0.43f, 0.02f, 0.35f, kPi - 0.35f); },
                    Grey(0.45f));
           cv.Paint(
               [&](vec2 p) {
                 // The spokes end between the rim's inner radius of 0.34 and outer radius of 0.48,
                 // so they join it without sticking out. The hub is painted afterwards to cover
                 // where they meet.
                 return std::min({Segment(p, c, {0.12f, 0.52f}, 0.05f),
                                  Segment(p, c, {0.88f, 0.52f}, 0.05f),
                                  Segment(p, c, {0.5f, 0.1f}, 0.055f)});
               },
               mid);
           cv.Paint([&](vec2 p) { return Circle(p, c, 0.14f); }, dark);
           cv.Paint([&](vec2 p) { return std::abs(Circle(p, c, 0.08f)) - 0.015f; }, Grey(0.6f));
         });
       }},
      {"pedal_gas",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return RoundBox(p, {0.5f, 0.5f}, {0.2f, 0.46f}, 0.08f);
               },
               Grey(0.2f));
           for (int i = 0; i < 6; ++i) {
             // Six ribs from y = 0.17 to 0.82 on a pad reaching from 0.04 to 0.96. Start, step and
             // count belong together: changing one alone moves the ribs off centre or off the pad.
             float y = 0.17f + i * 0.13f;
             cv.Paint(
                 [y](vec2 p) {
                   return RoundBox(p, {0.5f, y}, {0.15f, 0.025f}, 0.02f);
                 },
                 Grey(0.5f));
           }
         });
       }},
      {"pedal_brake",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return RoundBox(p, {0.5f, 0.5f}, {0.4f, 0.3f}, 0.08f);
               },
               Grey(0.2f));
           for (int i = 0; i < 4; ++i) {
             // Four ribs from y = 0.32 to 0.68, centred on 0.5 within a pad that spans 0.2 to 0.8.
             float y = 0.32f + i * 0.12f;
             cv.Paint(
                 [y](vec2 p) {
                   return RoundBox(p, {0.5f, y}, {0.33f, 0.025f}, 0.02f);
                 },
                 Grey(0.5f));
           }
         });
       }},
      {"gear",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Cog(p, {0.5f, 0.5f}, 0.33f, 8); }, Grey(1.f));
         });
       }},
      {"settings",
       [] {
         return Icon([](Canvas& cv) {
           // Draws the same cog as gear, so both need editing if they are to stay alike.
           cv.Paint([](vec2 p) { return Cog(p, {0.5f, 0.5f}, 0.33f, 8); }, Grey(1.f));
         });
       }},
      {"gear_stick",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return RoundBox(p, {0.5f, 0.45f}, {0.12f, 0.36f}, 0.1f);
               },
               Grey(0.25f));
           cv.Paint(
               [](vec2 p) {
                 return Segment(p, {0.5f, 0.2f}, {0.5f, 0.62f}, 0.035f);
               },
               Grey(0.7f));
           // The knob reaches down to y = 0.58 and so covers the stick's end at 0.62; it must come
           // after the stick.
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.72f}, 0.14f); }, Grey(0.12f));
           cv.Paint([](vec2 p) { return Circle(p, {0.46f, 0.76f}, 0.05f); }, Grey(0.4f));
         });
       }},
      {"pause",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::min(RoundBox(p, {0.36f, 0.5f}, {0.09f, 0.3f}, 0.04f),
                                 RoundBox(p, {0.64f, 0.5f}, {0.09f, 0.3f}, 0.04f));
               },
               Grey(1.f));
         });
       }},
      {"play",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return Polygon(p, {{0.3f, 0.2f}, {0.82f, 0.5f}, {0.3f, 0.8f}}) - 0.03f;
               },
               Grey(1.f));
         });
       }},
      {"next",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::min(
                     Polygon(p, {{0.22f, 0.22f}, {0.66f, 0.5f}, {0.22f, 0.78f}}) - 0.02f,
                     RoundBox(p, {0.74f, 0.5f}, {0.05f, 0.28f}, 0.02f));
               },
               Grey(1.f));
         });
       }},
      {"home",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 // The walls reach y = 0.53 and the roof starts at 0.52; this small overlap
                 // prevents a gap between them.
                 float house = std::min(Polygon(p, {{0.12f, 0.52f}, {0.5f, 0.86f}, {0.88f, 0.52f}}),
                                        RoundBox(p, {0.5f, 0.33f}, {0.26f, 0.2f}, 0.02f));
                 // Cuts the door out. Its lower edge at 0.12 lies below the walls' at 0.13, so the
                 // opening goes right through the bottom.
                 return std::max(house, -RoundBox(p, {0.5f, 0.24f}, {0.07f, 0.12f}, 0.02f));
               },
               Grey(1.f));
         });
       }},
      {"restart",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 // The arc leaves a gap of 0.85 radians on the right. The triangle covers the
                 // arc's start at about (0.75, 0.67) and points down into the gap, giving a
                 // clockwise arrow.
                 return std::min(Arc(p, {0.5f, 0.5f}, 0.3f, 0.065f, 0.6f, 2 * kPi - 0.25f),
                                 Polygon(p, {{0.62f, 0.66f}, {0.9f, 0.74f}, {0.8f, 0.44f}}));
               },
               Grey(1.f));
         });
       }},
      {"close",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::min(Segment(p, {0.25f, 0.25f}, {0.75f, 0.75f}, 0.07f),
                                 Segment(p, {0.25f, 0.75f}, {0.75f, 0.25f}, 0.07f));
               },
               Grey(1.f));
         });
       }},
      {"check",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 // Both strokes share the point (0.42, 0.28), so they join into one tick.
                 return std::min(Segment(p, {0.2f, 0.5f}, {0.42f, 0.28f}, 0.07f),
                                 Segment(p, {0.42f, 0.28f}, {0.82f, 0.72f}, 0.07f));
               },
               Grey(1.f));
         });
       }},
      {"sound_on",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 // The waves share a centre and are limited to 0.9 radians either side of the x
                 // axis, which keeps them to the right of the speaker.
                 return std::min({Polygon(p, Speaker()),
                                  Arc(p, {0.5f, 0.5f}, 0.16f, 0.035f, -0.9f, 0.9f),
                                  Arc(p, {0.5f, 0.5f}, 0.3f, 0.035f, -0.9f, 0.9f)});
               },
               Grey(1.f));
         });
       }},
      {"sound_off",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::min({Polygon(p, Speaker()),
                                  Segment(p, {0.62f, 0.38f}, {0.86f, 0.62f}, 0.045f),
                                  Segment(p, {0.62f, 0.62f}, {0.86f, 0.38f}, 0.045f)});
               },
               Grey(1.f));
         });
       }},
      {"camera",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 float body = std::min(RoundBox(p, {0.5f, 0.45f}, {0.38f, 0.25f}, 0.06f),
                                       RoundBox(p, {0.5f, 0.72f}, {0.13f, 0.06f}, 0.03f));
                 // Cuts a ring, not a disc, from the body: radii 0.095 to 0.165 become see-through
                 // and the middle of the lens stays solid.
                 return std::max(body, -(std::abs(Circle(p, {0.5f, 0.45f}, 0.13f)) - 0.035f));
               },
               Grey(1.f));
         });
       }},
      {"menu",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::min({RoundBox(p, {0.5f, 0.3f}, {0.32f, 0.05f}, 0.04f),
                                  RoundBox(p, {0.5f, 0.5f}, {0.32f, 0.05f}, 0.04f),
                                  RoundBox(p, {0.5f, 0.7f}, {0.32f, 0.05f}, 0.04f)});
               },
               Grey(1.f));
         });
       }},
      {"info",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 float glyph = std::min(Circle(p, {0.5f, 0.72f}, 0.06f),
                                        RoundBox(p, {0.5f, 0.4f}, {0.05f, 0.18f}, 0.02f));
                 // The letter is a hole in the disc, so the background shows through it and it
                 // stays readable in any tint.
                 return std::max(Circle(p, {0.5f, 0.5f}, 0.46f), -glyph);
               },
               Grey(1.f));
         });
       }},
      {"shine",
       [] {
         return Icon([](Canvas& cv) {
           cv.Shade([](vec2 uv) {
             vec2 d = uv - vec2(0.5f);
             float r = glm::length(d) * 2.f, a = std::atan2(d.y, d.x);
             // |cos(6a)| peaks 12 times in a full turn, giving a ray every 30 degrees; the power
             // of 6 narrows them.
             float rays = std::pow(std::abs(std::cos(a * 6.f)), 6.f);
             float fall = std::clamp(1.f - r, 0.f, 1.f);
             // Halfway out, fall is 0.5: on a ray alpha is 0.5 + 0.1 = 0.6, between rays 0.175 +
             // 0.1 = 0.275. At the centre the sum can reach 1.4, hence the clamp.
             return Grey(1.f,
                         std::clamp(fall * (0.35f + 0.65f * rays) + fall * fall * 0.4f, 0.f, 1.f));
           });
         });
       }},
      {"car_icon",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 float body = std::min(
                     RoundBox(p, {0.5f, 0.42f}, {0.42f, 0.1f}, 0.05f),
                     Polygon(p, {{0.26f, 0.5f}, {0.36f, 0.66f}, {0.66f, 0.66f}, {0.78f, 0.5f}}));
                 float wheels =
                     std::min(Circle(p, {0.28f, 0.3f}, 0.1f), Circle(p, {0.72f, 0.3f}, 0.1f));
                 // Taking 0.03 away grows the wheel circles from 0.1 to 0.13 before they are cut
                 // out. The wheels painted next have radius 0.08, so a clear gap of 0.05 sets them
                 // off from the body, although both are white.
                 return std::max(body, -(wheels - 0.03f));
               },
               Grey(1.f));
           cv.Paint(
               [](vec2 p) {
                 return std::min(Circle(p, {0.28f, 0.3f}, 0.08f), Circle(p, {0.72f, 0.3f}, 0.08f));
               },
               Grey(1.f));
         });
       }},
      {"hand",
       [] {
         return Icon([](Canvas& cv) {
           auto hand = [](vec2 p) {
             return std::min({RoundBox(p, {0.52f, 0.32f}, {0.2f, 0.18f}, 0.08f),
                              RoundBox(p, {0.42f, 0.6f}, {0.065f, 0.24f}, 0.06f),
                              RoundBox(p, {0.3f, 0.38f}, {0.06f, 0.12f}, 0.05f)});
           };
           // The same shape grown by 0.03 goes underneath as a dark outline, so the white hand
           // stands out on light backgrounds.
           cv.Paint([&](vec2 p) { return hand(p) - 0.03f; }, Grey(0.2f));
           cv.Paint(hand, Grey(1.f));
         });
       }},
      {"horn",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 return std::min(Polygon(p, {{0.15f, 0.42f},
                                             {0.4f, 0.42f},
                                             {0.8f, 0.2f},
                                             {0.8f, 0.8f},
                                             {0.4f, 0.58f},
                                             {0.15f, 0.58f}}),
                                 RoundBox(p, {0.28f, 0.32f}, {0.05f, 0.1f}, 0.03f));
               },
               Grey(1.f));
         });
       }},
      {"handbrake",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 float ring = std::abs(Circle(p, {0.5f, 0.5f}, 0.4f)) - 0.045f;
                 // The half circle of the letter's bowl ends at y = 0.72 and y = 0.48 above x =
                 // 0.5. The two short strokes added next link those ends to the stem at x = 0.42.
                 float letter =
                     std::min(Segment(p, {0.42f, 0.28f}, {0.42f, 0.72f}, 0.045f),
                              Arc(p, {0.5f, 0.6f}, 0.12f, 0.045f, -kPi * 0.5f, kPi * 0.5f));
                 letter = std::min({letter, Segment(p, {0.42f, 0.72f}, {0.5f, 0.72f}, 0.045f),
                                    Segment(p, {0.42f, 0.48f}, {0.5f, 0.48f}, 0.045f)});
                 return std::min(ring, letter);
               },
               Grey(1.f));
         });
       }},
  };
}
}  // namespace

void RegisterGameTextures() {
  // The temporary table lives until the loop ends, so each closure can be moved out of it instead
  // of copied. The names are string literals and stay valid afterwards.
  for (auto& [name, recipe] : Recipes()) TextureLibrary::DefineRecipe(name, std::move(recipe));
}

}  // namespace bl
