/*
 * Tests the menu's garage: paging through twelve cars, buying with coins, the pop-up for too few
 * coins, the price tag's animation and the spec bars. Open builds the menu, runs a frame so it
 * starts, and opens the car screen; the tests then call the menu's methods and read back its
 * widgets, PlayerPrefs, and the recorded sounds, vibrations and events. Ownership lives in keys
 * such as UnlockedCar3, while displayCarNum is the car on show and currentCarNum the car to drive.
 */
#include "game/menu/tests/MenuFixture.h"

#include "engine/store/PlayerPrefs.h"
#include "game/common/ProgressKeys.h"

namespace bl::test {
namespace {

class GarageTest : public MenuTest {
 protected:
  // The menu, started, with the garage open on car 0.
  void Open() {
    Build();
    h.Frame();
    m->ShowCarSelection(m->menuPanel.get());
  }
  // Steps one car at a time through ChangeCar, so each visited car gets the same display update as
  // with the buttons. A target outside 0 to 11 would loop forever, since ChangeCar stops at the
  // ends.
  void PageTo(int car) {
    while (m->displayCarNum < car) m->ChangeCar(1);
    while (m->displayCarNum > car) m->ChangeCar(-1);
  }
  std::string PriceLabel() const { return m->price->GetComponentInChildren<Text>(true)->text(); }
};

TEST_F(GarageTest, FreshInstallOwnsOnlyTheFirstCar) {
  Open();
  EXPECT_TRUE(m->playBtn->activeSelf());
  EXPECT_FALSE(m->buyCar->activeSelf());
  EXPECT_FALSE(m->price->activeSelf());
  for (int car = 1; car < 12; ++car) {
    SCOPED_TRACE(car);
    m->ChangeCar(1);
    EXPECT_EQ(m->displayCarNum, car);
    EXPECT_FALSE(m->playBtn->activeSelf());
    EXPECT_TRUE(m->buyCar->activeSelf());
    EXPECT_TRUE(m->price->activeSelf());
    EXPECT_EQ(PriceLabel(), std::to_string(1000 * car));
    EXPECT_EQ(MenuManager::currentCarNum, 0) << "a locked car leaves the car to drive alone";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(m->cars[i]->activeSelf(), i == car);
  }
  // Car 0 is owned without a key in the store.
  EXPECT_FALSE(h.store().HasKey("UnlockedCar0"));
}

TEST_F(GarageTest, PagingButtonsStopAtBothEnds) {
  Open();
  struct Case {
    int step, car;
    bool prev, next;
  } cases[] = {{1, 1, true, true}, {-1, 0, false, true}, {1, 1, true, true}};
  for (auto& c : cases) {
    m->ChangeCar(c.step);
    EXPECT_EQ(m->displayCarNum, c.car);
    EXPECT_EQ(m->prevCar->interactable, c.prev) << c.car;
    EXPECT_EQ(m->nextCar->interactable, c.next) << c.car;
  }
  PageTo(11);
  EXPECT_FALSE(m->nextCar->interactable);
  EXPECT_TRUE(m->prevCar->interactable);
  m->ChangeCar(1);  // a call past the end (no button can make it) stays on the last car
  EXPECT_EQ(m->displayCarNum, 11);
  m->ChangeCar(0);  // any other value keeps the car
  EXPECT_EQ(m->displayCarNum, 11);
}

TEST_F(GarageTest, PagingPutsTheCarBackAtItsRestHeightAndRetitles) {
  Open();
  m->cars[0]->transform().SetPosition({3, 2, 1});
  m->ChangeCar(1);
  // Only the height is reset, from 2 to 0.5; x and z stay.
  EXPECT_EQ(m->cars[0]->transform().position(), glm::vec3(3, 0.5f, 1));
  h.RunFor(0.6);
  EXPECT_EQ(m->carNameText->text(), "Car name 1");
}

TEST_F(GarageTest, BuyingWithEnoughCoins) {
  Open();
  // Car 3 costs 3 * 1000, so the purchase leaves exactly 0.
  PlayerPrefs::SetInt(keys::coins, 3000);
  PageTo(3);
  ClearPlayed();
  m->BuyCarFunc();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockedCar3"), 1);
  EXPECT_TRUE(m->playBtn->activeSelf());
  EXPECT_FALSE(m->buyCar->activeSelf());
  EXPECT_EQ(MenuManager::currentCarNum, 3);
  EXPECT_EQ(m->coinsText[0]->text(), "0");
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"car_unlock"});
  EXPECT_TRUE(m->CarUnlockEffect->isPlaying());
  EXPECT_EQ(analytics.events().back(), "Car number 3 unlocked");
  // An owned car is not sold again.
  PlayerPrefs::SetInt(keys::coins, 5000);
  m->BuyCarFunc();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 5000);
}

TEST_F(GarageTest, NotEnoughCoinsShowsThePopUpOnceAtATime) {
  Open();
  PlayerPrefs::SetInt(keys::coins, 900);
  PageTo(1);
  ClearPlayed();
  // tweens[0] plays when the pop-up appears and tweens[1] when it leaves.
  auto tweens = m->noCashObj->GetComponents<TweenAnimation>();
  m->BuyCarFunc();
  EXPECT_TRUE(m->popingUp());
  EXPECT_TRUE(tweens[0]->isPlaying());
  EXPECT_EQ(device.vibrations, 1);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"no_cash"});
  h.RunFor(1);
  m->BuyCarFunc();  // within the 3 s: nothing more
  EXPECT_EQ(device.vibrations, 1);
  EXPECT_EQ(PlayedClips().size(), 1u);
  // 1 + 2.05 s is just past the 3 s for which the pop-up blocks another.
  h.RunFor(2.05);
  EXPECT_FALSE(m->popingUp());
  EXPECT_TRUE(tweens[1]->isPlaying());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 900);
  EXPECT_FALSE(h.store().HasKey("UnlockedCar1"));
  // Once it is gone, another refused purchase buzzes again.
  m->BuyCarFunc();
  EXPECT_EQ(device.vibrations, 2);
}

TEST_F(GarageTest, PriceTagAnimatesOnlyWhenItFirstAppears) {
  Open();
  auto* priceTween = m->price->GetComponent<TweenAnimation>();
  auto* buyTween = m->buyCar->GetComponent<TweenAnimation>();
  m->ChangeCar(1);
  EXPECT_TRUE(priceTween->isPlaying());
  h.RunFor(1);
  // The tag must have finished, or the check after the next step would prove nothing.
  ASSERT_FALSE(priceTween->isPlaying());
  m->ChangeCar(1);  // locked to locked
  EXPECT_FALSE(priceTween->isPlaying());
  EXPECT_TRUE(buyTween->isPlaying());
  h.RunFor(1);
  m->ChangeCar(-1);
  m->ChangeCar(-1);  // via the owned car 0
  m->ChangeCar(1);
  EXPECT_TRUE(priceTween->isPlaying());
}

TEST_F(GarageTest, MenuStartShowsTheSceneCarAndDrivesItWhenOwned) {
  PlayerPrefs::SetInt("UnlockedCar2", 1);
  MenuManager::currentCarNum = 5;
  Build();
  // Set after Build but before the first frame, because the menu reads it when it starts.
  m->displayCarNum = 2;
  h.Frame();
  EXPECT_EQ(MenuManager::currentCarNum, 2);
  Fresh();
  MenuManager::currentCarNum = 2;
  Build();
  m->displayCarNum = 4;  // locked: the car to drive stays
  h.Frame();
  EXPECT_EQ(MenuManager::currentCarNum, 2);
  EXPECT_TRUE(m->buyCar->activeSelf());
}

TEST_F(GarageTest, SpecBarsCoverAboutTwoThirdsInTheirSecond) {
  Open();
  m->ChangeCar(1);
  // Runs past the animated second so the bars have stopped.
  h.RunFor(1.5);
  // At 60 frames per second each frame closes 1/60 of the gap, for one second.
  EXPECT_NEAR(m->specs[3]->fillAmount(), 1 - std::pow(1 - 1 / 60.f, 60), 0.02);
  // (59/60)^60 is about 0.365, so a bar bound for 1 stops near 0.635 and one bound for 0.1 near
  // 0.064.
  EXPECT_NEAR(m->specs[0]->fillAmount(), 0.1f * (1 - std::pow(1 - 1 / 60.f, 60)), 0.005);
}

TEST_F(GarageTest, TempCoinsAddFiveThousand) {
  Open();
  PlayerPrefs::SetInt(keys::coins, 120);
  m->SetTempCoins();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 5120);
  EXPECT_EQ(m->coinsText[1]->text(), "5120");
}

}  // namespace
}  // namespace bl::test
