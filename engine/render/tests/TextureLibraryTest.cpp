/*
 * Checks when TextureLibrary makes, keeps and drops a picture's pixels. Pictures come in two ways:
 * Define hands over finished pixels, DefineRecipe a function that runs when Get first needs it.
 * The recipes count their runs in a local variable, so a test can tell a look-up that made
 * something from one that did not. The library is reached through static calls, so each test works
 * under names of its own.
 */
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
  // Copied now, because first points at the entry that the second Define overwrites; read
  // afterwards, first->version would be the new number.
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
  // A second Get returns the stored picture, so made stays at 1.
  EXPECT_EQ(TextureLibrary::Get("test_recipe"), img);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(img->rgba[1], 20);
  for (const char* fallback : {"white", "black", "grey", "checker"})
    EXPECT_NE(TextureLibrary::Get(fallback), nullptr);
}

TEST(TextureLibrary, ReleasedPixelsComeBackTheSameFromTheirOwnRecipe) {
  int made = 0;
  // Gives recipes that differ in their first byte alone, so rgba[0] shows which one ran: 1 for the
  // first, 9 for the one defined later.
  auto recipe = [&made](uint8_t red) {
    return [&made, red] {
      ++made;
      ImageData img;
      img.width = 2;
      img.height = 1;
      img.border = {1, 0, 0, 0};
      img.rgba = {red, 2, 3, 255, 4, 5, 6, 255};
      return img;
    };
  };
  TextureLibrary::DefineRecipe("test_released", recipe(1));
  const ImageData* img = TextureLibrary::Get("test_released");
  ASSERT_NE(img, nullptr);
  const std::vector<uint8_t> pixels = img->rgba;
  const uint64_t version = img->version;

  TextureLibrary::ReleasePixels("test_released");
  EXPECT_TRUE(img->rgba.empty());
  // Size, border and version stay; looking at them makes nothing.
  EXPECT_EQ(TextureLibrary::Peek("test_released"), img);
  EXPECT_EQ(img->width, 2);
  EXPECT_EQ(img->border.x, 1.f);
  EXPECT_EQ(TextureLibrary::VersionOf("test_released"), version);
  EXPECT_EQ(made, 1);

  // A new recipe for the name does not change what was made under the old one.
  TextureLibrary::DefineRecipe("test_released", recipe(9));
  // Get refills the released pixels by running recipe(1) again: made goes from 1 to 2 and the
  // first byte is 1, not 9.
  EXPECT_EQ(TextureLibrary::Get("test_released"), img);
  EXPECT_EQ(img->rgba, pixels);
  EXPECT_EQ(img->version, version);
  EXPECT_EQ(made, 2);

  // Nothing can make a picture defined at run time again: it keeps its pixels.
  ImageData photo;
  photo.width = photo.height = 1;
  photo.rgba = {7, 7, 7, 255};
  TextureLibrary::Define("test_photo", photo);
  TextureLibrary::ReleasePixels("test_photo");
  EXPECT_EQ(TextureLibrary::Peek("test_photo")->rgba, photo.rgba);
}

}  // namespace
}  // namespace bl
