#include "app/ContentCheck.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/LevelCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "game/levels/AsphaltCheck.h"
#include "engine/ui/MessageCatalogue.h"
#include "engine/ui/Text.h"
#include "game/common/Mode.h"
#include "game/modules/GameModules.h"
#include "game/levels/LevelFile.h"

namespace bl {
namespace {
namespace fs = std::filesystem;

void Line(const std::string& s) {
  // Flushed line by line so that progress shows during the long drives, even when the output goes
  // to a pipe.
  std::fputs((s + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Labels showing words the English catalogue lacks: a text that could never be translated.
std::vector<std::string> Uncatalogued(World& world, const MessageCatalogue& english) {
  std::vector<std::string> out;
  for (Text* t : world.FindObjectsOfType<Text>(true)) {
    if (t->translate && !english.Knows(t->text())) {
      out.push_back(fmt::format("\"{}\" on {}", OneLine(t->text()), t->gameObject()->path()));
    }
  }
  return out;
}

}  // namespace

int RunContentCheck() {
  RegisterGameModules();
  Harness h;
  const std::string content = h.engine().contentDir();
  // The game's own log lines would drown the report; the last one explains a failure.
  std::string lastLog;
  int sink = Log::AddSink([&](std::string_view l) { lastLog = std::string(l); });
  Log::SetConsoleEnabled(false);
  int problems = 0;
  auto bad = [&](const std::string& what) {
    ++problems;
    Line("FAILED " + what);
  };

  std::string error;
  if (!ModeCatalogue::Reload(error)) {
    bad(error);
  }
  const ModeCatalogue& catalogue = ModeCatalogue::Get();
  MessageCatalogue english;
  if (!english.Load(content + "/lang/en.json", error)) bad(error);
  std::set<std::string> untranslatable;
  auto words = [&] {
    for (std::string& w : Uncatalogued(h.world(), english)) untranslatable.insert(std::move(w));
  };

  int scenes = 0;
  for (const std::string& name : h.scenes().buildList()) {
    if (h.LoadScene(name)) {
      ++scenes;
      words();
    } else {
      bad("scene \"" + name + "\": " + h.scenes().lastError());
    }
  }

  int prefabs = 0;
  const fs::path prefabRoot = fs::path(content) / "prefabs";
  std::vector<std::string> prefabNames;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(prefabRoot, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_regular_file() && it->path().extension() == ".json") {
      prefabNames.push_back(fs::relative(it->path(), prefabRoot).replace_extension().generic_string());
    }
  }
  std::sort(prefabNames.begin(), prefabNames.end());
  h.LoadSceneJson(R"({"objects": []})", "Prefabs");
  for (const std::string& name : prefabNames) {
    lastLog.clear();
    if (SceneLoader::InstantiatePrefab(name)) {
      ++prefabs;
      words();
    } else {
      bad("prefab \"" + name + "\": " + lastLog);
    }
  }

  // Every level file, listed or not, must read; a file no mode lists is never played.
  int files = 0;
  std::vector<std::string> listed;
  for (const Mode& m : catalogue.modes()) {
    for (int i = 0; i < m.levelCount(); ++i) listed.push_back(fs::weakly_canonical(m.LevelPath(content, i)).string());
  }
  for (auto it = fs::recursive_directory_iterator(fs::path(content) / "levels", ec);
       !ec && it != fs::recursive_directory_iterator(); ++it) {
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    LevelDef def;
    if (!ReadLevelFile(it->path().string(), def, error)) {
      bad(error);
      continue;
    }
    ++files;
    for (const std::string& off : OffAsphalt(def)) bad(it->path().string() + ": " + off);
    if (std::find(listed.begin(), listed.end(), fs::weakly_canonical(it->path()).string()) == listed.end()) {
      Line("note: " + it->path().string() + " is not in content/modes.json, so no mode plays it");
    }
  }

  // Each level along its route, then, where it teaches with zones (give way, crossing, gate,
  // lift, checkpoints...), along the left and right edges of the road: a player's line must
  // meet every zone the route meets.
  int cleared = 0, levels = 0, checkedLessons = 0, skippable = 0;
  for (const Mode& m : catalogue.modes()) {
    for (int i = 0; i < m.levelCount(); ++i) {
      ++levels;
      // Every garage car gets driven somewhere, so no model is left unproven.
      const int car = (levels - 1) % 12;
      LevelRun run = DriveLevel(h, m, i, car);
      words();  // what the drive put on screen: instructions, panels, hints
      const std::string name = fmt::format("{} {} ({}, car {})", m.name, i + 1, m.levels[static_cast<size_t>(i)], car);
      if (!run.cleared) {
        bad(fmt::format("{}: {}", name, run.problem));
        continue;
      }
      ++cleared;
      std::string lessons;
      const std::vector<std::string> faults = LessonsOffTheLine(h, m, i, car, run);
      for (const std::string& f : faults) bad(fmt::format("{}: {}", name, f));
      for (const std::string& f : faults) skippable += f.find("can be skipped") != std::string::npos;
      const bool held = faults.empty();
      if (!run.lessons.empty()) {
        if (held) ++checkedLessons;
        lessons = fmt::format("; {} lesson zone{}{}", run.lessons.size(), run.lessons.size() == 1 ? "" : "s",
                              held ? ", met along both edges" : "");
      }
      if (held) Line(fmt::format("ok     {}: cleared in {:.1f} s{}", name, run.seconds, lessons));
    }
  }
  // A label the catalogue lacks shows in English in every language. Words of content are
  // checked strictly by tools/content/messages.py; these are what the drives showed.
  for (const std::string& w : untranslatable) {
    bad("text " + w + " is not in content/lang/en.json (code: add it to CODE_TEXTS of tools/content/messages.py)");
  }
  Log::SetConsoleEnabled(true);
  Log::RemoveSink(sink);
  Line(fmt::format("check-content: {} of {} levels cleared; {} levels' lessons met along both edges of the road, {} "
                   "skippable; {} scenes, {} prefabs and {} level files loaded; {} problem{}",
                   cleared, levels, checkedLessons, skippable, scenes, prefabs, files, problems, problems == 1 ? "" : "s"));
  return problems == 0 ? 0 : 1;
}

}  // namespace bl
