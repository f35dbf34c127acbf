// The ads as a player meets them, in a real window under Xvfb, on the simulated network's
// quick setting: a level cleared, "Next", the interstitial behind its overlay and its close
// button; then the garage's free-coins button, a rewarded video watched to its end and the
// 150 coins it pays, on the coin label and in the save. Every press is a mouse click at the
// pixel where the button is drawn.
#include <map>
#include <string>
#include <vector>

#include "app/tests/Journey.h"

namespace {

using bl::test::FindWidget;
using bl::test::Picture;
using bl::test::Quote;
using bl::test::Result;
using bl::test::Widget;

struct Step {
  const char* name;
  const char* path;
  const char* gate;  // text the dump must hold
  int64_t within;    // frames to wait for it at most
  bool click;
};

class AdsEndToEnd : public bl::test::Journey {
 protected:
  std::string Common(const std::string& data) const override {
    return "--data-dir " + Quote(In(data)) +
           " --seed 7 --fixed-step --mute --autodrive --ads fast " + extra_;
  }

  // Finds the steps one after the other, clicking those that want it; then plays the
  // journey in a window with a picture at each step. False when a step never settled.
  bool Play(const std::vector<Step>& steps, const std::string& tag) {
    int64_t frame = 0;
    for (const Step& s : steps) {
      SCOPED_TRACE(s.name);
      Widget w;
      std::string dump;
      int64_t settled = WaitFor(frame, s.within, s.path, s.gate, w, dump);
      if (!settled) return false;
      at[s.name] = settled;
      widgets[s.name] = w;
      dumps[s.name] = dump;
      frame = settled + 3;
      if (s.click) Click(settled + 2, w);
    }
    std::ofstream(In(tag + ".txt")) << script_.str();
    std::string args = Common(tag) + "--fps 1000 --no-vsync --draw-every 30 --input-script " +
                       Quote(In(tag + ".txt")) + " --frames " + std::to_string(frame + 30) +
                       " --dump-state " + Quote(In(tag + "-end.json"));
    for (const Step& s : steps) {
      args += " --screenshot-at " + std::to_string(at[s.name]) + ":" +
              Quote(In(std::string(s.name) + ".png"));
    }
    std::filesystem::remove_all(In(tag));
    Result r = bl::test::RunGame(args, true, In(tag + ".log"));
    EXPECT_EQ(r.code, 0) << r.output << "\n" << script_.str();
    for (const Step& s : steps) {
      if (!png[s.name].Load(In(std::string(s.name) + ".png"))) {
        ADD_FAILURE() << "no picture of " << s.name;
        return false;
      }
    }
    return r.code == 0;
  }

  std::string extra_;
  std::map<std::string, int64_t> at;
  std::map<std::string, Widget> widgets;
  std::map<std::string, std::string> dumps;
  std::map<std::string, Picture> png;
};

bool Dark(std::array<int, 3> c) { return c[0] < 40 && c[1] < 40 && c[2] < 50; }
bool Whitish(std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }

TEST_F(AdsEndToEnd, AfterNextTheInterstitialShowsAndClosesOnItsButton) {
  REQUIRE_XVFB();
  extra_ = "--mode Career --level 1 ";
  const std::vector<Step> steps = {
      {"cleared", "HUD/Level Cleared Panel/Window/Next",
       "\"path\":\"Levels/Level 1\",\"active\":true", 3000, true},
      // The 2 s overlay, then the ad; its close button comes after a short wait.
      {"interstitial", "House Ads Full Screen/Interstitial/Close",
       "\"path\":\"House Ads Full Screen/Interstitial\"", 600, true},
      {"level2", "HUD/Top Bar/Pause", "\"path\":\"Levels/Level 2\",\"active\":true", 600, false},
  };
  ASSERT_TRUE(Play(steps, "level"));
  EXPECT_GT(at["interstitial"] - at["cleared"], 2 * 60) << "the ad came before the overlay's 2 s";
  EXPECT_NE(dumps["interstitial"].find("\"path\":\"Ad Loading Overlay\",\"active\":false"),
            std::string::npos);

  // The ad covers the whole screen: a dark backdrop round its card, the "Ad" mark, the close
  // button.
  const Picture& ad = png["interstitial"];
  EXPECT_GT(ad.Share({true, true, 0, 600, 1280, 120}, Dark), 0.9);
  EXPECT_GT(ad.Share(widgets["interstitial"], Whitish), 0.3);
  Widget card = FindWidget(dumps["interstitial"], "House Ads Full Screen/Interstitial/Card");
  ASSERT_TRUE(card.active);
  EXPECT_GT(ad.Mean(card)[0] + ad.Mean(card)[1] + ad.Mean(card)[2], 250)
      << "the card is bright and coloured";

  // Closed, level 2 plays with nothing over it.
  std::string end = bl::test::ReadFile(In("level-end.json"));
  EXPECT_EQ(end.find("\"path\":\"House Ads Full Screen/Interstitial\""), std::string::npos);
  EXPECT_GT(png["level2"].Colours(), 40u);
  EXPECT_LT(png["level2"].Share({true, true, 0, 0, 1280, 720}, Dark), 0.5);
}

TEST_F(AdsEndToEnd, AWatchedVideoPays150CoinsOnTheLabelAndInTheSave) {
  REQUIRE_XVFB();
  const std::vector<Step> steps = {
      {"menu", "Canvas/MainMenu/Play", "\"scene\":\"Menu\"", 900, true},
      {"garage", "Canvas/Garage/FreeCoins", "\"scene\":\"Menu\"", 300, true},
      {"video", "House Ads Full Screen/Rewarded Video/Progress", "\"scene\":\"Menu\"", 400, false},
      {"earned", "House Ads Full Screen/Rewarded Video/Close", "Reward earned!", 600, true},
      {"paid", "Canvas/TopBar/Coins/Count", "\"text\":\"150\"", 300, false},
  };
  ASSERT_TRUE(Play(steps, "garage"));
  EXPECT_GT(at["video"] - at["garage"], 2 * 60) << "the video came before the overlay's 2 s";
  // The coin label before and after.
  auto label = [](const std::string& dump) {
    auto at = dump.find("{\"path\":\"Canvas/TopBar/Coins/Count\"");
    return dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_NE(label(dumps["video"]).find("\"text\":\"0\""), std::string::npos);
  EXPECT_NE(label(dumps["paid"]).find("\"text\":\"150\""), std::string::npos);
  EXPECT_NE(label(bl::test::ReadFile(In("garage-end.json"))).find("\"text\":\"150\""),
            std::string::npos);
  // The video covers the screen and fills its bar; once closed the garage is back.
  EXPECT_GT(png["video"].Share({true, true, 0, 0, 1280, 40}, Dark), 0.9);
  EXPECT_GT(png["earned"].Share(
                FindWidget(dumps["earned"], "House Ads Full Screen/Rewarded Video/Progress"),
                bl::test::Yellow),
            0.5);
  EXPECT_LT(png["paid"].Share({true, true, 0, 0, 1280, 720}, Dark), 0.5);

  Result prefs = bl::test::RunGame("--data-dir " + Quote(In("garage")) + " prefs get coins", false,
                                   In("prefs.log"));
  ASSERT_EQ(prefs.code, 0) << prefs.output;
  EXPECT_EQ(prefs.output, "150\n");
  std::string events = bl::test::ReadFile(In("garage/analytics.jsonl"));
  EXPECT_NE(events.find("Rewarded Video Watched For Free Coins"), std::string::npos);
}

}  // namespace
