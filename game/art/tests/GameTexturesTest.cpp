#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/TextureLibrary.h"
#include "game/art/GameArt.h"

namespace bl {
namespace {

class GameTextures : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameArt(); }
};

TEST_F(GameTextures, EveryPictureIsWellFormed) {
  for (const auto& name : TextureLibrary::Names()) {
    SCOPED_TRACE(name);
    const ImageData* img = TextureLibrary::Get(name);
    ASSERT_NE(img, nullptr);
    ASSERT_GT(img->width, 0);
    ASSERT_GT(img->height, 0);
    ASSERT_EQ(img->rgba.size(), static_cast<size_t>(img->width * img->height * 4));
    // Sliced corners must leave a middle to stretch.
    EXPECT_LT(img->border.x + img->border.z, static_cast<float>(img->width));
    EXPECT_LT(img->border.y + img->border.w, static_cast<float>(img->height));
    // Something is drawn.
    float alpha = 0.f;
    for (size_t i = 3; i < img->rgba.size(); i += 4) alpha += img->rgba[i];
    EXPECT_GT(alpha, 0.f);
  }
}

// A tiling surface must join itself without a seam: its opposite edges are neighbours.
TEST_F(GameTextures, SurfacesTileWithoutSeams) {
  for (const char* name : {"asphalt", "grass", "concrete", "dirt", "metal"}) {
    SCOPED_TRACE(name);
    const ImageData* img = TextureLibrary::Get(name);
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->repeat);
    double seam = 0.0, inner = 0.0;
    for (int y = 0; y < img->height; ++y) {
      seam += std::abs(img->Pixel(0, y).g - img->Pixel(img->width - 1, y).g);
      inner += std::abs(img->Pixel(img->width / 2, y).g - img->Pixel(img->width / 2 - 1, y).g);
    }
    // The wrap-around step is no larger than a step inside the picture (allow noise).
    EXPECT_LT(seam, inner * 2.0 + img->height * 0.02);
  }
}

TEST_F(GameTextures, SpritesShowTheirShapes) {
  // A sprite is opaque at its centre and clear in its corners; a star's tips stand out.
  for (const char* name : {"circle", "coin", "round_button", "steering_wheel"}) {
    SCOPED_TRACE(name);
    const ImageData* img = TextureLibrary::Get(name);
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->repeat);
    EXPECT_LT(img->Pixel(0, 0).a, 0.05f);
    EXPECT_LT(img->Pixel(img->width - 1, img->height - 1).a, 0.05f);
  }
  const ImageData* star = TextureLibrary::Get("star_full");
  ASSERT_NE(star, nullptr);
  EXPECT_GT(star->Pixel(star->width / 2, star->height / 2).a, 0.95f);
  EXPECT_GT(star->Pixel(star->width / 2, star->height * 9 / 10).a, 0.5f);  // the top tip
  glm::vec4 gold = star->Pixel(star->width / 2, star->height / 2);
  EXPECT_GT(gold.r, 0.8f);
  EXPECT_LT(gold.b, 0.3f);
  const ImageData* panel = TextureLibrary::Get("panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_GT(panel->border.x, 0.f);
}

}  // namespace
}  // namespace bl
