// Every translation of the shipped catalogues fits the label that shows it, at the label's
// own size, wherever the English does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/video/TextLayout.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MessageCatalogue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/Tutorial.h"
#include "game/menu/MenuManager.h"
#include "game/menu/RotateLoadingTyre.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

namespace fs = std::filesystem;

// A label's box in canvas units, on the 1280 x 720 reference screen its canvas is laid out for.
glm::vec2 BoxOf(const GameObject* go) {
  // Walking up past the root gives a null parent; with no canvas on the way, the reference screen
  // stands in for the box.
  if (!go) return {1280.f, 720.f};
  // Only a canvas with no RectTransform directly above it counts as the screen; one nested under a
  // RectTransform is sized below like any other child.
  if (go->GetComponent<Canvas>() && (!go->parent() || !go->parent()->GetComponent<RectTransform>())) {
    return {1280.f, 720.f};
  }
  // The parent's box has to be known first, since SizeIn works the rectangle out from it. An
  // object without a RectTransform passes that box on unchanged.
  const glm::vec2 parent = BoxOf(go->parent());
  const auto* rt = go->GetComponent<RectTransform>();
  return rt ? rt->SizeIn(parent) : parent;
}

// Plain values copied out of a Text, because the harness that held the scene is gone by the time
// the texts are measured.
struct Label {
  std::string where;  // scene and object path
  glm::vec2 box;
  float px;
  bool bold, wrap;
  float lineSpacing;
};

// The two faces used for measuring. ok is true only if both files were found and loaded; otherwise
// SetUp skips the test before Overflows can run.
struct Fonts {
  FontFace regular, bold;
  bool ok = false;
  Fonts() {
    const std::string r = FindFont(false), b = FindFont(true);
    ok = !r.empty() && !b.empty() && regular.Load(r) && bold.Load(b);
  }
  bool Overflows(const Label& l, const std::string& text) const {
    const FontFace& f = l.bold ? bold : regular;
    return LayoutText(f, text, l.px, l.box, TextAnchor::UpperLeft, l.wrap, l.lineSpacing).Overflows(l.box);
  }
};

Label LabelOf(const Text& t, const std::string& scene) {
  return {scene + ": " + t.gameObject()->path(), BoxOf(t.gameObject()), static_cast<float>(t.fontSize), t.bold,
          t.wrap, t.lineSpacing};
}

// Gather fills the members and the test reads them: shown_ is keyed by the exact English text,
// hudBoxes_ goes by a fragment of it, and the three optional boxes catch what is left.
class TextFit : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameModules();
    if (!fonts_.ok) GTEST_SKIP() << "DejaVu fonts are not installed (tools/install-deps.sh installs them)";
  }

  // Every label of every scene and of the prefabs that hold labels; what each shows as
  // placed, and the boxes that code fills (instructions, loading hints, car names).
  void Gather() {
    // Each scene gets a fresh harness, but shown_ grows across them, so a text used in several
    // places must fit each one.
    for (const std::string scene : {"Menu", "Career", "Advanced", "One Touch", "CarEscape"}) {
      Harness h;
      ASSERT_TRUE(h.LoadScene(scene)) << scene;
      for (Text* t : h.world().FindObjectsOfType<Text>(true)) {
        const Label l = LabelOf(*t, scene);
        if (t->translate && MessageCatalogue::HasLetters(t->text())) shown_[t->text()].push_back(l);
        // Kept whatever the label says as placed, even with no letters in it. If several scenes
        // have such a box, the last one found is used.
        if (t->gameObject()->path().ends_with("Instruction Box/Text")) instructionBox_ = l;
      }
      for (RotateLoadingTyre* r : h.world().FindObjectsOfType<RotateLoadingTyre>(true)) {
        if (!r->hint_text) continue;
        for (const std::string& s : r->hints) shown_[s].push_back(LabelOf(*r->hint_text, scene));
      }
      // The driving HUD's labels that code writes (game/common/HudTexts).
      for (GuiManager* g : h.world().FindObjectsOfType<GuiManager>(true)) {
        // The first half of each pair is looked for inside the English message: one containing
        // "km/h" is measured against the speed label.
        if (g->titleText) hudBoxes_.push_back({"\u00b7 L", LabelOf(*g->titleText, scene)});
        if (g->speedText) hudBoxes_.push_back({"km/h", LabelOf(*g->speedText, scene)});
        if (g->parkingScoreText) hudBoxes_.push_back({"off centre", LabelOf(*g->parkingScoreText, scene)});
      }
      if (GameObject* hint = h.Find("HUD/Parking Hint/Text")) {
        if (auto* t = hint->GetComponent<Text>()) {
          // Exact entries keep these phrases away from the test's length rules: "Stop fully" has
          // 10 characters and, if no other label showed it, would be measured against the settings
          // value box.
          for (const char* s : {"All four wheels in", "Straighten up", "Stop fully", "Pull forward to the far line",
                                "Back up to the far line"}) {
            shown_[s].push_back(LabelOf(*t, scene));
          }
        }
      }
      for (Tutorial* tut : h.world().FindObjectsOfType<Tutorial>(true)) {
        if (tut->stepText) {
          hudBoxes_.push_back({": press", LabelOf(*tut->stepText, scene)});
          hudBoxes_.push_back({": tap", LabelOf(*tut->stepText, scene)});
        }
      }
      for (MenuManager* m : h.world().FindObjectsOfType<MenuManager>(true)) {
        if (!m->carNameText) continue;
        for (const std::string& s : m->carNames) shown_[s].push_back(LabelOf(*m->carNameText, scene));
      }
    }
    for (const char* prefab : {"ui/Settings", "ads/ErrorPopUp", "ads/LoadingOverlay", "ads/DummyRewardedAd"}) {
      Harness h;
      GameObject* root = SceneLoader::InstantiatePrefab(prefab);
      ASSERT_NE(root, nullptr) << prefab;
      for (Text* t : root->GetComponentsInChildren<Text>(true)) {
        const Label l = LabelOf(*t, prefab);
        if (t->translate && MessageCatalogue::HasLetters(t->text())) shown_[t->text()].push_back(l);
        // The settings screen's values: every word a row can show.
        if (t->gameObject()->name() == "Value" && t->translate) valueBox_ = l;
        if (t->gameObject()->path().ends_with("Card/Message")) errorBox_ = l;
      }
    }
  }

  Fonts fonts_;
  std::map<std::string, std::vector<Label>> shown_;
  std::optional<Label> instructionBox_, valueBox_, errorBox_;
  std::vector<std::pair<std::string, Label>> hudBoxes_;  // texts holding the word, and their box
};

TEST_F(TextFit, TranslatedTextsFitTheirBoxes) {
  Gather();
  // An ASSERT that fails inside Gather leaves only Gather, so this check is what stops the test
  // before the optionals are dereferenced below.
  ASSERT_TRUE(instructionBox_ && valueBox_ && errorBox_) << "a box the code fills was not found";
  const std::string dir = std::string(BAYLINE_CONTENT_DIR) + "/lang";
  MessageCatalogue english;
  std::string error;
  ASSERT_TRUE(english.Load(dir + "/en.json", error)) << error;
  int languages = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".json" || entry.path().stem() == "en") continue;
    MessageCatalogue c;
    ASSERT_TRUE(c.Load(entry.path().string(), error)) << error;
    ++languages;
    std::set<std::string> unplaced;
    for (const auto& [en, translated] : english.messages()) {
      std::vector<Label> boxes;
      for (const auto& [word, box] : hudBoxes_) {
        if (en.find(word) != std::string::npos) boxes.push_back(box);
      }
      // The order of the cases matters. A label known to show the text replaces the fragment
      // matches, and only a text with neither is placed by length and punctuation. "Loading
      // failed!" is 15 bytes long, but its exclamation mark sends it to the error box before the
      // 16-byte rule is reached.
      if (auto it = shown_.find(en); it != shown_.end()) {
        boxes = it->second;
      } else if (!boxes.empty()) {
      } else if (en.size() > 60) {
        boxes = {*instructionBox_};  // a level's or a story's instructions
      } else if (en.find('!') != std::string::npos) {
        boxes = {*errorBox_};
      } else if (en.size() <= 16) {
        boxes = {*valueBox_};
      } else {
        // boxes stays empty here, so the loop below checks nothing for this text; it only counts
        // towards the limit of eight per language.
        unplaced.insert(en);
      }
      const std::string& text = c.Translate(en);
      for (const Label& l : boxes) {
        if (fonts_.Overflows(l, en)) continue;  // the English spills already: a layout fault, not this one's
        EXPECT_FALSE(fonts_.Overflows(l, text))
            << c.code() << ": \"" << text << "\" does not fit " << l.where << " (" << l.box.x << " x " << l.box.y
            << " at " << l.px << ")";
      }
    }
    // The few left unchecked are labels code builds elsewhere; say them, so they stay few.
    EXPECT_LE(unplaced.size(), 8u) << "texts with no known box: " << ::testing::PrintToString(unplaced);
  }
  // With no second catalogue the loop above would check nothing and still pass.
  EXPECT_GE(languages, 1) << "a second language is shipped";
}

// Lookups by pattern and the format rules a translator must keep.
TEST(MessageCatalogueTest, PatternsNumbersAndBadFiles) {
  MessageCatalogue c;
  std::string error;
  ASSERT_TRUE(c.Parse(R"({"language": "fr", "name": "Français", "messages": {
      "LOT {n}": "PARKING {n}", "Level Cleared!": "Niveau réussi !", "Pass {n} of {n}": "{n} sur {n}"}})",
                      "fr.json", error))
      << error;
  EXPECT_EQ(c.Translate("Level Cleared!"), "Niveau réussi !");
  EXPECT_EQ(c.Translate("LOT 12"), "PARKING 12");
  // Numbers fill the {n} places in the order they stand: 3 and 10 go into "{n} sur {n}" as first
  // and second.
  EXPECT_EQ(c.Translate("Pass 3 of 10"), "3 sur 10");
  EXPECT_EQ(c.Translate("12 500"), "12 500");  // no letters: shown as it is
  EXPECT_EQ(c.Translate("Unknown words"), "Unknown words");
  // Only a text with letters and no entry is recorded as missing; "12 500" above came back
  // unchanged and is not in the set.
  EXPECT_EQ(c.missing(), std::set<std::string>{"Unknown words"});
  EXPECT_TRUE(c.Knows("LOT 7"));
  EXPECT_FALSE(c.Knows("Unknown words"));

  // Each catalogue must be refused with an error containing the fragment beside it: no name, a
  // dropped {n}, a number as translation, a repeated key.
  const struct {
    const char* json;
    const char* says;
  } bad[] = {
      {R"({"language": "fr", "messages": {}})", "needs \"language\""},
      {R"({"language": "fr", "name": "F", "messages": {"LOT {n}": "PARKING"}})", "must keep the {n}"},
      {R"({"language": "fr", "name": "F", "messages": {"OK": 3}})", "is not a string"},
      {R"({"language": "fr", "name": "F", "messages": {"OK": "a", "OK": "b"}})", "OK"},
  };
  for (const auto& b : bad) {
    MessageCatalogue m;
    EXPECT_FALSE(m.Parse(b.json, "x.json", error)) << b.json;
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

// English shows every text exactly as written, catalogue or not.
TEST(MessageCatalogueTest, EnglishIsTheTextAsWritten) {
  MessageCatalogue en;
  std::string error;
  ASSERT_TRUE(en.Load(std::string(BAYLINE_CONTENT_DIR) + "/lang/en.json", error)) << error;
  // The fit test measures the catalogue's keys as the English on screen, which holds only while
  // each key equals its value.
  for (const auto& [k, v] : en.messages()) EXPECT_EQ(k, v);
  EXPECT_EQ(en.Translate("Level Cleared!"), "Level Cleared!");
  const auto langs = MessageCatalogue::Available(BAYLINE_CONTENT_DIR);
  ASSERT_GE(langs.size(), 2u);
  EXPECT_EQ(langs.front().code, "en");
}

}  // namespace
}  // namespace bl::test
