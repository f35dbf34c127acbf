#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflector.h"

namespace bl {

class Graphic;

// An axis-aligned rectangle in pixels (origin bottom-left, y up) or canvas units.
struct UIRect {
  glm::vec2 min{0.f};
  glm::vec2 max{0.f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

// How an image covers its rectangle. Sliced keeps the sprite's corners (rounded panels);
// Filled shows only `fillAmount` of it, cut by the fill method.
enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
// Fill origins: Horizontal 0 left, 1 right. Vertical 0 bottom, 1 top. Radial90 0 bottom-left,
// 1 top-left, 2 top-right, 3 bottom-right (the corner it turns about). Radial180 0 bottom,
// 1 left, 2 top, 3 right (the edge it turns about). Radial360 0 bottom, 1 right, 2 top,
// 3 left (where the sweep starts).
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

BL_ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced},
              {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled});
BL_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal},
              {"Vertical", FillMethod::Vertical}, {"Radial90", FillMethod::Radial90},
              {"Radial180", FillMethod::Radial180}, {"Radial360", FillMethod::Radial360});
BL_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft},
              {"UpperCenter", TextAnchor::UpperCenter}, {"UpperRight", TextAnchor::UpperRight},
              {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter},
              {"MiddleRight", TextAnchor::MiddleRight}, {"LowerLeft", TextAnchor::LowerLeft},
              {"LowerCenter", TextAnchor::LowerCenter}, {"LowerRight", TextAnchor::LowerRight});

// One widget to draw, captured when the list is built. Widget units are canvas units with
// the origin at the widget's bottom-left corner; `toScreen` maps them to screen pixels
// (it carries the canvas scale, the anchors and every Transform offset, scale and turn
// from the canvas down), so a renderer lays a quad or text out in `size` and maps it.
struct UIDrawItem {
  enum class Kind : uint8_t { Image, RawImage, Text };
  Kind kind = Kind::Image;
  const Graphic* graphic = nullptr;  // valid until the frame's objects change
  glm::mat3 toScreen{1.f};
  glm::vec2 size{0.f};
  std::array<glm::vec2, 4> corners{};  // pixels: bottom-left, bottom-right, top-right, top-left
  UIRect screenRect;                   // bounds of the corners
  Color color;                         // the widget's colour times its button's tint

  // Image
  std::string sprite;  // "" = plain colour
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.f;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Raw image: the picture of a camera with this target texture.
  std::string texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // x, y, w, h

  // Text
  std::string text;
  float fontSize = 0.f;       // widget units
  float fontPixelSize = 0.f;  // on screen
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at the rectangle's width; otherwise overflow sideways
  float lineSpacing = 1.f;
  float textScale = 1.f;  // the player's text size: up to this much larger where it fits
};

// The part of an image's unit square (0..1 on both axes, also its texture coordinates)
// that is shown, as a polygon to draw as a fan of triangles from its first point. Empty
// when nothing shows; the whole square unless the image is Filled.
std::vector<glm::vec2> ImageFillPolygon(const UIDrawItem& image);
std::vector<glm::vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount);

}  // namespace bl
