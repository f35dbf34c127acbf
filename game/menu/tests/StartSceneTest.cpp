#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/menu/LoadingScript.h"
#include "game/testing/GameHarness.h"

namespace bl {
namespace {

// The shipped start scene: first in the build list, it shows its splash and asks for the
// menu after five seconds.
TEST(StartScene, LoadsFirstAndFillsItsBarOverTheWait) {
  GameHarness h;
  ASSERT_EQ(h.scenes().buildList().at(0), "Start");
  ASSERT_EQ(h.scenes().buildList().at(1), "Menu");
  ASSERT_TRUE(h.scenes().LoadScene(0)) << h.scenes().lastError();
  EXPECT_NE(h.world().FindObjectOfType<LoadingScript>(), nullptr);
  GameObject* fill = h.Find("Splash/LoadingBar/Fill");
  ASSERT_NE(fill, nullptr);
  h.RunFor(2.5);
  EXPECT_NEAR(fill->GetComponent<Image>()->fillAmount(), 0.5f, 0.02f);
  h.RunFor(2.45);
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Start");
}

}  // namespace
}  // namespace bl
