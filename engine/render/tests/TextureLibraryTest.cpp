#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {

TEST(TextureLibrary, DefinedPicturesReplaceAndBumpTheirVersion) {
  ImageData img;
  img.width = img.height = 2;
  img.rgba.assign(16, 255);
  TextureLibrary::Define("test_ad", img);
  const ImageData* first = TextureLibrary::Get("test_ad");
  ASSERT_NE(first, nullptr);
  uint64_t v = first->version;
  img.rgba[0] = 0;
  TextureLibrary::Define("test_ad", img);
  const ImageData* second = TextureLibrary::Get("test_ad");
  EXPECT_EQ(first, second);  // pointers stay valid
  EXPECT_GT(second->version, v);
  EXPECT_EQ(second->rgba[0], 0);
  EXPECT_TRUE(TextureLibrary::Has("test_ad"));
  EXPECT_FALSE(TextureLibrary::Has("no_such_picture"));
}

TEST(TextureLibrary, RecipesAreMadeOnFirstUse) {
  int made = 0;
  TextureLibrary::DefineRecipe("test_recipe", [&made] {
    ++made;
    ImageData img;
    img.width = img.height = 1;
    img.rgba = {10, 20, 30, 255};
    return img;
  });
  EXPECT_TRUE(TextureLibrary::Has("test_recipe"));
  EXPECT_EQ(made, 0);
  const ImageData* img = TextureLibrary::Get("test_recipe");
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(TextureLibrary::Get("test_recipe"), img);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(img->rgba[1], 20);
  for (const char* fallback : {"white", "black", "grey", "checker"})
    EXPECT_NE(TextureLibrary::Get(fallback), nullptr);
}

}  // namespace
}  // namespace bl
