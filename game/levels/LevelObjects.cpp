/*
 * Builds a level's scene description as a tree of DataValue objects; nothing here creates live
 * game objects. Small helpers make tagged values, and Object, Set and Add assemble them into named
 * objects with components and children. BuildLevelObject runs the larger builders for
 * surroundings, goal, props and route, then joins their results under one inactive group. Parts
 * refer to each other by id strings formed from the level number, so an id and the places that
 * name it must change together. Values are copied into their parents, so a part has to be complete
 * before it is added.
 */
#include "game/levels/LevelObjects.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/levels/RoadMarkings.h"

namespace bl {
namespace {

using Kind = DataValue::Kind;

// Num and Int tag their values differently and fill different members, so counts such as
// burstCount and loops go through Int and measures through Num.
DataValue Num(double d) {
  DataValue v;
  v.kind = Kind::Float;
  v.f = d;
  return v;
}
DataValue Int(int64_t i) {
  DataValue v;
  v.kind = Kind::Int;
  v.i = i;
  return v;
}
DataValue Str(std::string s) {
  DataValue v;
  v.kind = Kind::String;
  v.s = std::move(s);
  return v;
}
DataValue Bool(bool b) {
  DataValue v;
  v.kind = Kind::Bool;
  v.b = b;
  return v;
}
DataValue List(std::vector<DataValue> items) {
  DataValue v;
  v.kind = Kind::Array;
  v.items = std::move(items);
  return v;
}
DataValue Nums(std::initializer_list<double> ds) {
  std::vector<DataValue> items;
  for (double d : ds) items.push_back(Num(d));
  return List(std::move(items));
}
DataValue Obj(std::initializer_list<std::pair<const char*, DataValue>> fields) {
  DataValue v;
  v.kind = Kind::Object;
  for (auto& [k, f] : fields) v.fields.emplace_back(k, f);
  return v;
}
// Appends without looking for the key, so setting the same key twice leaves two entries. Callers
// set each key once per object.
void Set(DataValue& obj, const char* key, DataValue v) { obj.fields.emplace_back(key, std::move(v)); }
// Appends to the named list and creates it on first use, so callers need not prepare "components"
// or "children". The second find is needed because the first returned null and Set has only now
// put the list into the object.
void Add(DataValue& obj, const char* list, DataValue item) {
  DataValue* l = obj.find(list);
  if (!l) {
    Set(obj, list, List({}));
    l = obj.find(list);
  }
  l->items.push_back(std::move(item));
}

// A scene object at (x, y, z) turned `heading` about y.
DataValue Object(const std::string& name, glm::vec3 pos = {0, 0, 0}, float heading = 0.f) {
  DataValue o = Obj({{"name", Str(name)}});
  // Position and rotation are written only when they are not zero, so Object("Goal") holds nothing
  // but its name.
  if (pos != glm::vec3(0.f)) Set(o, "position", Nums({pos.x, pos.y, pos.z}));
  if (heading != 0.f) Set(o, "rotation", Nums({0, heading, 0}));
  return o;
}
DataValue Colour(float r, float g, float b, float a = 1.f) { return Nums({r, g, b, a}); }

// How a mesh is drawn. An emission or tiling of kind Null, or a null texture, means "not given",
// and Renderer then leaves that key out of the material. The texture pointer is not owned; callers
// pass string literals.
struct Look {
  Look(DataValue c, DataValue e = {}, const char* tex = nullptr, DataValue til = {})
      : color(std::move(c)), emission(std::move(e)), texture(tex), tiling(std::move(til)) {}
  DataValue color;
  DataValue emission;
  const char* texture;
  DataValue tiling;
  bool castShadows = true, receiveShadows = true;
};
DataValue Renderer(const char* mesh, Look look) {
  DataValue mat = Obj({{"color", look.color}});
  if (look.texture) Set(mat, "texture", Str(look.texture));
  if (look.tiling.kind != Kind::Null) Set(mat, "tiling", look.tiling);
  if (look.emission.kind != Kind::Null) Set(mat, "emission", look.emission);
  DataValue c = Obj({{"type", Str("MeshRenderer")}, {"mesh", Str(mesh)}, {"material", mat}});
  if (!look.castShadows) Set(c, "castShadows", Bool(false));
  if (!look.receiveShadows) Set(c, "receiveShadows", Bool(false));
  return c;
}
DataValue BoxCollider(glm::vec3 size, glm::vec3 centre, bool trigger = false) {
  DataValue c = Obj({{"type", Str("BoxCollider")}});
  if (trigger) Set(c, "isTrigger", Bool(true));
  Set(c, "size", Nums({size.x, size.y, size.z}));
  Set(c, "center", Nums({centre.x, centre.y, centre.z}));
  return c;
}

const DataValue kLine = Colour(0.97f, 0.97f, 0.95f);
const DataValue kAsphalt = Colour(0.6f, 0.61f, 0.64f);
const float kParkedPaint[][3] = {{0.75f, 0.2f, 0.2f}, {0.25f, 0.45f, 0.8f}, {0.85f, 0.85f, 0.85f},
                                 {0.3f, 0.6f, 0.35f},  {0.2f, 0.2f, 0.22f},  {0.95f, 0.7f, 0.2f}};

DataValue ConfettiColours() {
  return List({Colour(1, 0.3f, 0.3f), Colour(1, 0.85f, 0.2f), Colour(0.3f, 0.8f, 1), Colour(0.4f, 1, 0.4f),
               Colour(1, 0.5f, 0.9f)});
}

// A painted bay outline, open at the end the car comes in by.
DataValue BayLines(const std::string& name, glm::vec3 pos, float heading, glm::vec2 size, bool glow) {
  DataValue o = Object(name, pos, heading);
  // The divisors treat the mesh as 2.5 wide and 5 long at scale 1, so a 3 by 6 bay gets a scale of
  // 1.2 both ways.
  Set(o, "scale", Nums({size.x / 2.5f, 1, size.y / 5.f}));
  Look look{glow ? Colour(1, 0.82f, 0.15f) : kLine,
            glow ? Colour(0.9f, 0.7f, 0.1f) : Colour(0.15f, 0.15f, 0.15f)};
  look.castShadows = look.receiveShadows = false;
  Add(o, "components", Renderer("parking_bay", look));
  return o;
}

DataValue Confetti(const std::string& name, const std::string& id, glm::vec3 pos) {
  DataValue o = Object(name, pos);
  // The object starts inactive with playOnAwake set, so the burst waits for the object to be
  // switched on. The rate is zero, which leaves the single burst of 90 as the source of particles.
  Set(o, "active", Bool(false));
  Set(o, "id", Str(id));
  Add(o, "components",
      Obj({{"type", Str("ParticleSystem")}, {"duration", Num(2)}, {"looping", Bool(false)},
           {"playOnAwake", Bool(true)}, {"startLifetime", Nums({1.2, 2.0})}, {"startSpeed", Nums({4, 7})},
           {"startSize", Nums({0.12, 0.22})}, {"randomColors", ConfettiColours()}, {"gravityModifier", Num(0.6)},
           {"rateOverTime", Num(0)}, {"burstCount", Int(90)}, {"maxParticles", Int(200)}, {"shape", Str("Cone")},
           {"angle", Num(30)}, {"radius", Num(0.4)}, {"simulationSpace", Str("World")}}));
  return o;
}

// The trigger the car's arrival sets off: at the far line of a bay, towards the kerb of a
// parallel bay, in the middle of a destination zone.
// The goal's pattern for colour-blind players (drawn only with that setting on): the glow
// alone says "this bay" by colour.
DataValue ColourBlindMark(glm::vec2 size) {
  DataValue mark = Object("Colour-blind Mark", {0, 0.035f, 0});
  // A square of 80% of the shortest side, with that side capped at 2.4 m: a 2 by 5 bay gives 1.6
  // m, and a 2.5 by 5 bay gives 1.92 m.
  const float side = std::min({size.x, size.y, 2.4f}) * 0.8f;
  Set(mark, "scale", Nums({side, 1, side}));
  Look look{Colour(1, 1, 1, 0.96f), {}, "goal_chequer"};
  look.castShadows = look.receiveShadows = false;
  Add(mark, "components", Renderer("plane", look));
  Add(mark, "components", Obj({{"type", Str("ColourBlindCue")}, {"onlyThen", Bool(true)}}));
  return mark;
}

DataValue GoalTrigger(const LevelDef::Goal& g) {
  switch (g.kind) {
    case LevelDef::GoalKind::Parallel:
      return BoxCollider({0.8f, 2, 2.0f}, {-0.3f * g.kerbSide, 1, 0}, true);
    case LevelDef::GoalKind::Zone:
      return BoxCollider({1.2f, 2, 1.2f}, {0, 1, 0.9f}, true);
    case LevelDef::GoalKind::Bay:
      break;
  }
  // The box is 1.2 m narrower than the bay but at least 0.8 m wide, and its centre lies 0.5 m
  // short of the far line. A 2.5 by 5 bay gets a box 1.3 m wide, reaching from z = 1.8 to 2.2.
  return BoxCollider({std::max(0.8f, g.size.x - 1.2f), 2, 0.4f}, {0, 1, g.size.y / 2 - 0.5f}, true);
}

// What a car in the bay still lacks, on the HUD's hint label.
DataValue Hint(const LevelDef::Goal& g) {
  // farLine is true for plain bays only, the one kind whose trigger GoalTrigger places by the far
  // line.
  return Obj({{"type", Str("ParkingHint")}, {"size", Nums({g.size.x, g.size.y})},
              {"farLine", Bool(g.kind == LevelDef::GoalKind::Bay)}, {"hintText", Str("hud-parking-hint")}});
}

// The goal for modes that end a level by parking in a bay. The parent carries the position and
// heading, so the children are placed in the bay's own frame.
DataValue BayGoal(const LevelDef& L, const std::string& lid) {
  const auto& g = L.goal;
  DataValue bay = Object("Bay", {g.at.x, 0, g.at.y}, g.heading);
  Add(bay, "children", BayLines("Bay Lines", {0, 0, 0}, 0, g.size, true));
  DataValue glow = Object("Glow", {0, 0.02f, 0});
  // Takes 0.1 m off each side so that the glow stays inside the painted lines: 2.5 by 5 becomes
  // 2.3 by 4.8.
  Set(glow, "scale", Nums({g.size.x - 0.2f, 1, g.size.y - 0.2f}));
  Look gl{Colour(0.3f, 1, 0.4f, 0.28f), Colour(0.1f, 0.5f, 0.15f)};
  gl.castShadows = gl.receiveShadows = false;
  Add(glow, "components", Renderer("plane", gl));
  Add(bay, "children", glow);
  Add(bay, "children", ColourBlindMark(g.size));
  // Each emitter stands 0.8 m outside the bay's side, at x = -2.05 and 2.05 for a bay 2.5 m wide.
  // Their ids must match the "confettis" list of the ParkingScenario below.
  Add(bay, "children", Confetti("Confetti Left", lid + "-confetti-left", {-g.size.x / 2 - 0.8f, 0.2f, 0}));
  Add(bay, "children", Confetti("Confetti Right", lid + "-confetti-right", {g.size.x / 2 + 0.8f, 0.2f, 0}));
  Add(bay, "components", GoalTrigger(g));
  Add(bay, "components", Hint(g));
  Add(bay, "components", Obj({{"type", Str("AudioSource")}, {"clip", Str("win")}, {"playOnAwake", Bool(false)}}));
  Add(bay, "components",
      Obj({{"type", Str("ParkingScenario")},
           {"gameControls", Str("hud-controls")},
           {"confettis", List({Str(lid + "-confetti-left"), Str(lid + "-confetti-right")})}}));
  return bay;
}

// The goal for the other modes, ended by a DestinationTrigger. The parent sits 0.02 up and the
// children's heights add to that, so the zone marker at 0.03 lies 0.05 above the level's origin.
DataValue DestinationGoal(const LevelDef& L, const std::string& lid) {
  const auto& g = L.goal;
  DataValue d = Object("Destination", {g.at.x, 0.02f, g.at.y}, g.heading);
  Add(d, "children", Object("Point"));
  Add(d, "children", BayLines("Outline", {0, 0, 0}, 0, g.size, true));
  if (g.kind == LevelDef::GoalKind::Zone) {
    DataValue marker = Object("Marker", {0, 0.03f, 0});
    Set(marker, "scale", Nums({g.size.x, 1, g.size.y}));
    Look ml{Colour(1, 0.85f, 0.2f, 0.45f), Colour(0.8f, 0.6f, 0.05f)};
    ml.castShadows = ml.receiveShadows = false;
    Add(marker, "components", Renderer("plane", ml));
    Add(d, "children", marker);
  }
  DataValue win = Object("Win Effect", {0, 0.3f, 0});
  Set(win, "id", Str(lid + "-win-effect"));
  // Unlike the bay's confetti, this object is active from the start but does not play on awake.
  // Its rate and burst are both zero, so these settings alone emit nothing. DestinationTrigger
  // finds it by the id set above.
  Add(win, "components",
      Obj({{"type", Str("ParticleSystem")}, {"duration", Num(1)}, {"looping", Bool(false)},
           {"playOnAwake", Bool(false)}, {"startLifetime", Nums({1.0, 1.8})}, {"startSpeed", Nums({3, 6})},
           {"startSize", Nums({0.12, 0.22})}, {"randomColors", ConfettiColours()}, {"gravityModifier", Num(0.5)},
           {"rateOverTime", Num(0)}, {"burstCount", Int(0)}, {"maxParticles", Int(320)}, {"shape", Str("Cone")},
           {"angle", Num(35)}, {"radius", Num(0.8)}, {"simulationSpace", Str("World")}}));
  Add(d, "children", win);
  Add(d, "children", ColourBlindMark(g.size));
  // The pulse scales this object, so the glowing pad is its own renderer.
  Look pad{Colour(0.3f, 1, 0.4f, 0.3f), Colour(0.1f, 0.45f, 0.15f)};
  pad.castShadows = pad.receiveShadows = false;
  Add(d, "components", Renderer("plane", pad));
  Add(d, "components", GoalTrigger(g));
  // A zone gets no parking hint; bays and parallel bays do.
  if (g.kind != LevelDef::GoalKind::Zone) Add(d, "components", Hint(g));
  Add(d, "components", Obj({{"type", Str("AudioSource")}, {"playOnAwake", Bool(false)}}));
  Add(d, "components",
      Obj({{"type", Str("DestinationTrigger")}, {"winSfx", Str("win")},
           {"winParticlesEffect", List({Str(lid + "-win-effect")})}, {"sizeIncrement", Num(0.06)},
           {"scaleUpTime", Num(0.6)}, {"delay", Num(0.2)}, {"camera", Str("camera-anim")}}));
  return d;
}

DataValue Environment(const LevelDef& L) {
  DataValue env = Object("Environment");
  // The empty list is set first so that "children" exists even for a level with nothing to place.
  Set(env, "children", List({}));
  const int pads = static_cast<int>(L.ground.size());
  for (int i = 0; i < pads; ++i) {
    const auto& p = L.ground[static_cast<size_t>(i)];
    // Later pads a little higher, so overlapping asphalt never flickers.
    DataValue o = Object("Asphalt " + std::to_string(i + 1), {p.at.x, 0.01f + 0.002f * i, p.at.y}, p.heading);
    Set(o, "scale", Nums({p.size.x, 1, p.size.y}));
    // The texture repeats about once every 6 m, rounded to whole repeats and never below one: a
    // pad 7 by 100 m gets 1 by 17, and a 2 m side still gets 1.
    Look look{kAsphalt, {}, "asphalt",
              Nums({std::max(1.0, std::nearbyint(p.size.x / 6.0)), std::max(1.0, std::nearbyint(p.size.y / 6.0))})};
    look.castShadows = false;
    Add(o, "components", Renderer("plane", look));
    Add(env, "children", o);
  }
  for (size_t i = 0; i < L.bays.size(); ++i) {
    const auto& b = L.bays[i];
    Add(env, "children", BayLines("Bay " + std::to_string(i + 1), {b.at.x, 0, b.at.y}, b.heading, b.size, false));
  }
  RoadMarkings marks = RoadMarkings::For(L);
  // With two pads the asphalt lies at 0.010 and 0.012 and the lines at 0.018. The height grows
  // with the pad count, so the gap above the topmost pad stays 0.006.
  const float lineY = 0.01f + 0.002f * pads + 0.004f;  // above every pad
  for (size_t i = 0; i < marks.lines.size(); ++i) {
    const auto& m = marks.lines[i];
    // Dashes and edge lines share one running number, so the numbers within either kind can have
    // gaps.
    DataValue o = Object((m.dashed ? "Centre Dash " : "Edge Line ") + std::to_string(i + 1),
                         {m.at.x, lineY, m.at.y}, m.heading);
    Set(o, "scale", Nums({0.1, 1, m.length}));
    Look look{kLine, Colour(0.15f, 0.15f, 0.15f)};
    look.castShadows = false;
    Add(o, "components", Renderer("plane", look));
    Add(env, "children", o);
  }
  std::vector<RoadMarkings::Kerb> kerbs;
  // The order is at, length, heading, as RoadMarkings::Kerb declares it. Length and heading are
  // both floats, so swapping them would still compile.
  for (auto& k : L.kerbs) kerbs.push_back({k.at, k.length, k.heading});
  // The level's own kerbs go first, so their numbers do not depend on how many the road markings
  // add.
  kerbs.insert(kerbs.end(), marks.kerbs.begin(), marks.kerbs.end());
  for (size_t i = 0; i < kerbs.size(); ++i) {
    const auto& k = kerbs[i];
    DataValue o = Object("Kerb " + std::to_string(i + 1), {k.at.x, 0, k.at.y}, k.heading);
    Set(o, "scale", Nums({1, 1, k.length}));
    // One texture repeat for every 2 m of kerb, without rounding: a 5 m kerb gets 2.5.
    Add(o, "components", Renderer("kerb", {Colour(0.85f, 0.85f, 0.85f), {}, "kerb", Nums({1, k.length / 2})}));
    Add(env, "children", o);
  }
  for (size_t i = 0; i < L.trees.size(); ++i) {
    DataValue o = Object("Tree " + std::to_string(i + 1), {L.trees[i].x, 0, L.trees[i].y});
    Add(o, "components", Renderer("tree", {Colour(1, 1, 1)}));
    Add(env, "children", o);
  }
  return env;
}

// Size of the collider for a parked vehicle: width, height, length. Any kind other than van or
// pickup gets the car's size, while Props uses the kind itself as the mesh name, so a new kind
// needs both a mesh and a size here.
glm::vec3 ParkedSize(const std::string& kind) {
  if (kind == "van") return {1.9f, 2.1f, 4.9f};
  if (kind == "pickup") return {1.9f, 1.8f, 5.3f};
  return {1.8f, 1.5f, 4.2f};
}

DataValue Props(const LevelDef& L) {
  DataValue props = Object("Props");
  Set(props, "children", List({}));
  for (size_t i = 0; i < L.parked.size(); ++i) {
    const auto& p = L.parked[i];
    // Colours follow the order in the level file and repeat after six, so the seventh vehicle
    // looks like the first. The 6 must match the rows of kParkedPaint.
    const float* paint = kParkedPaint[i % 6];
    DataValue o = Object("Parked " + p.kind + " " + std::to_string(i + 1), {p.at.x, 0, p.at.y}, p.heading);
    glm::vec3 s = ParkedSize(p.kind);
    Add(o, "components", Renderer(p.kind.c_str(), {Colour(paint[0], paint[1], paint[2])}));
    // The box starts 0.2 m above the ground and ends at the full height. For a car 1.5 m high it
    // is 1.3 m tall with its centre at 0.85, covering 0.2 to 1.5.
    Add(o, "components", BoxCollider({s.x, s.y - 0.2f, s.z}, {0, 0.2f + (s.y - 0.2f) / 2, 0}));
    Add(props, "children", o);
  }
  for (size_t i = 0; i < L.cones.size(); ++i) {
    DataValue o = Object("Cone " + std::to_string(i + 1), {L.cones[i].x, 0, L.cones[i].y});
    Add(o, "components", Renderer("traffic_cone", {Colour(1, 0.5f, 0.1f)}));
    Add(o, "components", BoxCollider({0.4f, 0.7f, 0.4f}, {0, 0.35f, 0}));
    Add(props, "children", o);
  }
  for (size_t i = 0; i < L.arrows.size(); ++i) {
    const auto& a = L.arrows[i];
    // Arrows get no collider, unlike the parked vehicles and cones above.
    DataValue o = Object("Arrow " + std::to_string(i + 1), {a.at.x, 0.05f, a.at.y}, a.heading);
    Set(o, "scale", Nums({3.2, 2, 3.2}));
    Look look{Colour(0.2f, 0.85f, 1), Colour(0.1f, 0.55f, 0.8f)};
    look.castShadows = false;
    Add(o, "components", Renderer("arrow", look));
    Add(o, "components",
        Obj({{"type", Str("TweenAnimation")}, {"kind", Str("PunchScale")}, {"endValue", Nums({0.25, 0, 0.25})},
             {"duration", Num(1)}, {"loops", Int(-1)}, {"loopType", Str("Restart")}, {"autoPlay", Bool(true)}}));
    Add(props, "children", o);
  }
  return props;
}

DataValue Route(const LevelDef& L) {
  DataValue points = List({});
  for (auto& s : L.route) {
    // Keeps the steps in file order and writes optional keys only where they say something. A
    // speed of 0 is left out, which leaves the choice of speed to the autopilot.
    DataValue p = Obj({{"position", Nums({s.to.x, 0, s.to.y})}});
    if (s.reverse) Set(p, "reverse", Bool(true));
    if (s.speed > 0) Set(p, "speed", Num(s.speed));
    if (!s.press.empty()) Set(p, "press", Str(s.press));
    if (s.wait > 0) Set(p, "wait", Num(s.wait));
    points.items.push_back(std::move(p));
  }
  DataValue route = Object("Route");
  Add(route, "components", Obj({{"type", Str("AutopilotRoute")}, {"points", points}}));
  return route;
}

}  // namespace

DataValue BuildLevelObject(const Mode& mode, int levelIndex, const LevelDef& L) {
  // levelIndex counts from 0 while names and ids count from 1, so index 0 becomes "Level 1" with
  // the id "level-1".
  const int n = levelIndex + 1;
  const std::string lid = "level-" + std::to_string(n);
  DataValue level = Obj({{"name", Str("Level " + std::to_string(n))},
                         {"id", Str(lid)},
                         {"active", Bool(false)},
                         {"source", Str(L.file)}});
  DataValue env = Environment(L);
  Set(env, "id", Str(lid + "-environment"));
  DataValue start = Object("Start", {L.start.at.x, 0.05f, L.start.at.y}, L.start.heading);
  Set(start, "id", Str(lid + "-start"));
  DataValue goal = Object("Goal");
  // The mode, not the level's goal kind, picks the builder. The kind then shapes the trigger and,
  // for a destination, the marker and hint.
  Add(goal, "children", mode.goal == Mode::Goal::Bay ? BayGoal(L, lid) : DestinationGoal(L, lid));
  // The pads are written a second time as plain data because LevelInfo answers its asphalt queries
  // from this list, not from the drawn planes.
  DataValue ground = List({});
  for (const auto& p : L.ground) {
    ground.items.push_back(
        Obj({{"at", Nums({p.at.x, p.at.y})}, {"size", Nums({p.size.x, p.size.y})}, {"heading", Num(p.heading)}}));
  }
  // The keys must match those read by LevelInfo::Reflect, and the two ids must match the ones set
  // on env and start above.
  DataValue info = Obj({{"type", Str("LevelInfo")},
                        {"start", Str(lid + "-start")},
                        {"environment", Str(lid + "-environment")},
                        {"ground", ground},
                        {"instructions", Str(L.instructions)},
                        {"par", Num(L.par)},
                        {"fillerAmount", Num(L.lesson.fillerAmount)},
                        {"showInstructions", Bool(L.lesson.showInstructions)},
                        {"showHealthBar", Bool(L.lesson.showHealthBar)},
                        {"barIcon", Str(L.lesson.barIcon)}});
  Set(level, "components", List({info}));
  DataValue children = List({env, start, goal, Props(L), Route(L)});
  // The level's own objects go in unchanged after the built ones, so any id they carry must not
  // clash with the "level-N-..." ids.
  for (auto& o : L.objects.items) children.items.push_back(o);
  Set(level, "children", children);
  return level;
}

}  // namespace bl
