#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/audio/ClipSynth.h"
#include "engine/core/DataValue.h"
#include "game/art/GameArt.h"

namespace bl {
namespace {

std::vector<std::pair<std::string, float>> ClipTable() {
  std::ifstream f(std::string(BAYLINE_CONTENT_DIR) + "/audio/clips.json");
  std::stringstream ss;
  ss << f.rdbuf();
  DataValue v;
  std::string err;
  std::vector<std::pair<std::string, float>> out;
  if (!ParseData(ss.str(), v, err)) return out;
  for (auto& c : v.find("clips")->items)
    out.emplace_back(c.find("name")->s, static_cast<float>(c.find("length")->number()));
  return out;
}

// Every clip of the table has a sound of its own, as long as the table says, audible,
// never clipped; loops join without a step.
TEST(GameSounds, EveryClipOfTheTableSounds) {
  RegisterGameArt();
  auto table = ClipTable();
  ASSERT_FALSE(table.empty());
  for (auto& [name, length] : table) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ClipLibrary::Has(name));
    ClipSamples c = ClipLibrary::Synthesize(name, length);
    EXPECT_NEAR(c.seconds(), length, 0.01f);
    int peak = 0;
    for (int16_t s : c.data) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 3000);
    EXPECT_LT(peak, 32000);
    if (name == "engine_loop" || name.find("music") != std::string::npos) {
      int step = std::abs(c.data.back() - c.data.front());
      EXPECT_LT(step, 2500) << "the loop clicks where it joins";
    }
  }
  ClipSamples a = ClipLibrary::Synthesize("horn", 1.2f), b = ClipLibrary::Synthesize("horn", 1.2f);
  EXPECT_EQ(a.data, b.data);  // the same every run
  EXPECT_GT(ClipLibrary::Synthesize("no_such_clip", 0.3f).data.size(), 0u);
}

}  // namespace
}  // namespace bl
