/*
 * Builds the menu's level buttons while a scene is loaded: the registered expander checks a grid
 * description, copies its grid object and appends one filled and placed cell for each level of the
 * longest matching mode. The checks come first, and the output is written only after them. The
 * level count comes from the mode catalogue, which the count label reads too, so both follow the
 * same data.
 */
#include "game/menu/LevelGrid.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/common/Mode.h"

namespace bl {
namespace {

using Kind = DataValue::Kind;

// The search resumes behind the inserted text, so a replacement holding `what` is not replaced
// again. `what` must not be empty, as an empty one matches everywhere and the loop would not end.
std::string Replace(std::string s, std::string_view what, const std::string& with) {
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size())) {
    s.replace(at, what.size(), with);
  }
  return s;
}

// Walks the whole value, but only strings change, never the keys. A value takes the type of its
// placeholder only on an exact match: for index 4, "{index}" becomes the integer 4, while "Level
// {n}" stays a string and becomes "Level 5".
void Fill(DataValue& v, int index) {
  if (v.kind == Kind::String) {
    if (v.s == "{index}") {
      v.kind = Kind::Int;
      v.i = index;
      v.s.clear();
    } else if (v.s == "{locked}") {
      v.kind = Kind::Bool;
      v.b = index > 0;
      v.s.clear();
    } else {
      v.s = Replace(v.s, "{n}", std::to_string(index + 1));
    }
    return;
  }
  for (auto& item : v.items) Fill(item, index);
  for (auto& [key, field] : v.fields) Fill(field, index);
}

// Screen pixels of the grid's canvas, as a RectTransform takes them.
constexpr double kGridReach = 100000;

bool Pair(const DataValue* v) {
  return v && v->kind == Kind::Array && v->items.size() == 2 && v->items[0].isNumber() && v->items[1].isNumber();
}

// "" when both numbers of `key` lie within the canvas, else the one-line complaint.
std::string PairOutOfRange(const DataValue& value, const char* key) {
  // Runs only after Pair has accepted the key, since the result of find is used without a null
  // check.
  for (const DataValue& n : value.find(key)->items) {
    const double d = n.number();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(d >= -kGridReach && d <= kGridReach)) {
      return fmt::format("levelGrid: {}: {} is out of range (limit: from {} to {})", key, d, -kGridReach, kGridReach);
    }
  }
  return {};
}

void Place(DataValue& cell, float x, float y) {
  DataValue* comps = cell.find("components");
  if (!comps) return;
  for (auto& comp : comps->items) {
    const DataValue* type = comp.find("type");
    if (!type || type->s != "RectTransform") continue;
    DataValue* pos = comp.find("anchoredPosition");
    if (!pos) {
      // The append may move the other fields, so `pos` is taken after it and `type` is not used
      // again.
      comp.fields.emplace_back("anchoredPosition", DataValue{});
      pos = &comp.fields.back().second;
    }
    pos->kind = Kind::Array;
    pos->items.assign(2, DataValue{});
    pos->items[0].kind = pos->items[1].kind = Kind::Float;
    pos->items[0].f = x;
    pos->items[1].f = y;
  }
}

bool ExpandGrid(const DataValue& value, DataValue& out, std::string& error) {
  const DataValue* modes = value.find("modes");
  const DataValue* grid = value.find("grid");
  const DataValue* cell = value.find("cell");
  const DataValue* columns = value.find("columns");
  float first[2], step[2];
  if (value.kind != Kind::Object || !modes || modes->kind != Kind::String ||
      (modes->s != "lessons" && modes->s != "drives") || !grid || grid->kind != Kind::Object || !cell ||
      cell->kind != Kind::Object || !columns || columns->kind != Kind::Int || columns->i < 1 ||
      !Pair(value.find("first")) || !Pair(value.find("step"))) {
    error = "levelGrid: needs \"modes\" (\"lessons\" or \"drives\"), \"columns\", \"first\", \"step\", "
            "\"grid\" and \"cell\"";
    return false;
  }
  // More columns than a mode has levels would only place cells off the screen.
  if (columns->i > Mode::kMaxLevels) {
    error = fmt::format("levelGrid: columns: {} is out of range (limit: from 1 to {})", columns->i, Mode::kMaxLevels);
    return false;
  }
  for (const char* key : {"first", "step"}) {
    if (std::string bad = PairOutOfRange(value, key); !bad.empty()) {
      error = bad;
      return false;
    }
  }
  for (int i = 0; i < 2; ++i) {
    first[i] = static_cast<float>(value.find("first")->items[i].number());
    step[i] = static_cast<float>(value.find("step")->items[i].number());
  }
  const ModeCatalogue& catalogue = ModeCatalogue::Get();
  if (!catalogue.error().empty()) {
    error = catalogue.error();
    return false;
  }
  const bool lessons = modes->s == "lessons";
  int count = 0;
  // The modes of one kind share the grid, so the longest sets its length: modes of 12 and 20
  // levels give 20 cells.
  for (auto& m : catalogue.modes()) {
    if (m.isLesson() == lessons) count = std::max(count, m.levelCount());
  }
  out = *grid;
  DataValue* children = out.find("children");
  if (!children) {
    out.fields.emplace_back("children", DataValue{});
    children = &out.fields.back().second;
  }
  children->kind = Kind::Array;
  const int cols = static_cast<int>(columns->i);
  // Index 7 in 5 columns lands in column 2 of row 1, both counted from zero. Each cell starts from
  // a fresh copy, as Fill uses up the placeholders.
  for (int i = 0; i < count; ++i) {
    DataValue c = *cell;
    Fill(c, i);
    // Placed by its RectTransform, in rows of `columns` centred on the grid.
    Place(c, first[0] + step[0] * static_cast<float>(i % cols), first[1] + step[1] * static_cast<float>(i / cols));
    children->items.push_back(std::move(c));
  }
  return true;
}

}  // namespace

void RegisterLevelGridExpander() { SceneLoader::RegisterExpander("levelGrid", ExpandGrid); }

void LevelCountText::Awake() {
  auto* text = gameObject()->GetComponent<Text>();
  const Mode* m = ModeCatalogue::Get().Find(mode);
  if (text && m) text->SetText(Replace(format, "{n}", std::to_string(m->levelCount())));
}

void LevelCountText::Reflect(Reflector& r) { r.field("mode", mode).field("format", format); }

}  // namespace bl
