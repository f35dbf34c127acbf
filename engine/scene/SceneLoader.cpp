/*
 * Turns scene and prefab JSON into game objects, and takes them away again if the load fails. A
 * file is read, parsed to a DataValue and walked by a Builder, which swaps prefab and expander
 * entries for their data and creates objects dormant. References are collected on the way and
 * resolved after the last object, since a target may come later than its user. Errors travel as
 * SceneError up to Build, which destroys the roots and returns the message. The prefab cache and
 * the expanders are process-wide and outlive a load.
 */
#include "engine/scene/SceneLoader.h"

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflector.h"
#include "engine/scene/ContentName.h"

namespace bl {
namespace {

// Roughly what a copy of `v` takes in memory.
uint64_t BytesOf(const DataValue& v) {
  // An estimate from text lengths, not capacities: a field "name" holding "abc" adds 4 +
  // sizeof(std::string) for the key and sizeof(DataValue) + 3 for the value.
  uint64_t n = sizeof(DataValue) + v.s.size();
  for (const DataValue& item : v.items) n += BytesOf(item);
  for (const auto& [key, value] : v.fields) n += key.size() + sizeof(std::string) + BytesOf(value);
  return n;
}

// The size is measured once, when the file is read, so each instance can be charged without
// walking the data again.
struct CachedPrefab {
  std::shared_ptr<DataValue> data;
  uint64_t bytes = 0;
};

std::map<std::string, CachedPrefab, std::less<>>& PrefabCache() {
  static std::map<std::string, CachedPrefab, std::less<>> cache;
  return cache;
}

std::map<std::string, SceneLoader::Expander, std::less<>>& Expanders() {
  static std::map<std::string, SceneLoader::Expander, std::less<>> expanders;
  return expanders;
}

std::string PrefabPath(std::string_view name) {
  return Engine::Current().contentDir() + "/prefabs/" + std::string(name) + ".json";
}

// Reads a prefab once and then serves it from the cache. The reference points into a std::map, so
// it outlasts later insertions but not ClearPrefabCache. A failed read leaves no entry, so the
// next call tries the file again.
const CachedPrefab& LoadPrefab(std::string_view name, ReadContext& ctx) {
  auto& cache = PrefabCache();
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  // The name becomes part of a file path, so it is checked before PrefabPath sees it. Cached names
  // passed this check when they went in.
  if (std::string bad = CheckContentName(name); !bad.empty()) {
    ctx.Fail("prefab \"" + std::string(name) + "\": " + bad);
  }
  auto v = std::make_shared<DataValue>();
  std::string err;
  if (!SceneLoader::ReadFile(PrefabPath(name), *v, err)) {
    ctx.Fail("prefab \"" + std::string(name) + "\": " + err);
  }
  if (v->kind != DataValue::Kind::Object) ctx.Fail("prefab \"" + std::string(name) + "\" is not an object");
  // Measured before the pointer is moved into the entry; afterwards v is null.
  const uint64_t bytes = BytesOf(*v);
  return cache.emplace(std::string(name), CachedPrefab{std::move(v), bytes}).first->second;
}

// Applies "set": {"Child/Path:Type": {fields}} (or "Type" for the root) to merged data.
void ApplySet(DataValue& root, const DataValue& set, ReadContext& ctx) {
  if (set.kind != DataValue::Kind::Object) ctx.Fail("\"set\" must be an object");
  for (auto& [key, fields] : set.fields) {
    // "Arm/Hand:Light" splits into path "Arm/Hand" and type "Light"; plain "Light" has an empty
    // path and means the root. The last colon counts, so a child's name may hold one itself.
    std::string path, type = key;
    if (auto colon = key.rfind(':'); colon != std::string::npos) {
      path = key.substr(0, colon);
      type = key.substr(colon + 1);
    }
    DataValue* node = &root;
    std::string_view rest = path;
    // Goes down one child per path part, matching raw data and not built objects: a child is found
    // only by a "name" written in its definition. Among children of the same name the first wins.
    while (!rest.empty()) {
      auto slash = rest.find('/');
      std::string_view part = rest.substr(0, slash);
      DataValue* children = node->find("children");
      DataValue* next = nullptr;
      if (children && children->kind == DataValue::Kind::Array) {
        for (auto& c : children->items) {
          const DataValue* n = c.find("name");
          if (n && n->kind == DataValue::Kind::String && n->s == part) {
            next = &c;
            break;
          }
        }
      }
      if (!next) ctx.Fail("\"set\": no child \"" + std::string(part) + "\" in the prefab");
      node = next;
      // Must come before the removal below: npos + 1 wraps to 0, which would take nothing off the
      // path.
      if (slash == std::string_view::npos) break;
      rest.remove_prefix(slash + 1);
    }
    if (fields.kind != DataValue::Kind::Object) ctx.Fail("\"set\": \"" + key + "\" must be an object");
    if (type.empty() || type == "GameObject") {  // object keys: name, active, position...
      // Values are replaced whole, not merged, and keys the prefab lacks are added. A wrong key is
      // caught later, when BuildObject checks the fields.
      for (auto& [k, v] : fields.fields) {
        if (DataValue* old = node->find(k)) {
          *old = v;
        } else {
          node->fields.emplace_back(k, v);
        }
      }
      // The object's own fields are done, and there is no component to look for.
      continue;
    }
    DataValue* comps = node->find("components");
    DataValue* target = nullptr;
    if (comps && comps->kind == DataValue::Kind::Array) {
      for (auto& c : comps->items) {
        const DataValue* t = c.find("type");
        // The first component of the type is the target; a second of the same type cannot be
        // reached through "set".
        if (t && t->kind == DataValue::Kind::String && t->s == type) {
          target = &c;
          break;
        }
      }
    }
    if (!target) ctx.Fail("\"set\": the prefab has no " + type + " at \"" + path + "\"");
    for (auto& [k, v] : fields.fields) {
      // A field left at its default has no entry in the prefab's data, so it is added here.
      // Reading the component later reports names it does not know.
      if (DataValue* old = target->find(k)) {
        *old = v;
      } else {
        target->fields.emplace_back(k, v);
      }
    }
  }
}

// The state of one load: call BuildObject for the top objects, then Resolve once. Counters and ids
// run across the whole load, so a Builder is not reused for another.
class Builder {
 public:
  Builder(World& world, int handle, const std::string& file) : world_(world), handle_(handle) {
    ctx_.file = file;
    // Indexed by scope, each entry giving the scope outside it; -1 ends the walk in Lookup.
    scopeParent_.push_back(-1);  // scope 0 is the file
  }

  // Builds one object and all below it. A prefab or expander entry makes no object of its own: its
  // data is worked out and passed back to this method, which may meet another such entry.
  // Otherwise the object is created and its fields, components and children are read in that
  // order.
  GameObject* BuildObject(const DataValue& def, GameObject* parent, int scope,
                          const std::string& parentPath, size_t level = 1) {
    if (def.kind != DataValue::Kind::Object) {
      // The context may still name the object read before this one, so the path is set before
      // failing.
      ctx_.objectPath = parentPath;
      ctx_.fieldPath.clear();
      ctx_.Fail("an object must be a JSON object");
    }
    // Prefabs inside prefabs multiply the file's own nesting; the hierarchy has a limit of
    // its own so that nothing walking it later can run out of stack.
    if (level > SceneLoader::kMaxObjectDepth) {
      ctx_.objectPath = parentPath;
      ctx_.fieldPath = {"children"};
      ctx_.Fail(fmt::format("objects nest deeper than {}", SceneLoader::kMaxObjectDepth));
    }
    // Taken before the check of known fields, which has neither "prefab" nor "set" in its list.
    if (const DataValue* prefab = def.find("prefab")) {
      return BuildPrefabInstance(def, *prefab, parent, scope, parentPath, level);
    }
    for (auto& [key, value] : def.fields) {
      auto it = Expanders().find(key);
      if (it == Expanders().end()) continue;
      const std::string where = (parentPath.empty() ? "(" : parentPath + "/(") + key + ")";
      // The expansion replaces the whole object, so other fields beside the key would be lost
      // without a word.
      if (def.fields.size() != 1) Fail(where, key, "stands alone in its object");
      // Shared with prefab instances, so a loop through both is caught too: 16 open expansions
      // pass and the 17th fails. A throw skips the decrement, which is harmless as it ends the
      // load.
      if (++depth_ > 16) Fail(where, key, "expands into itself");
      DataValue made;
      std::string err;
      if (!it->second(value, made, err)) {
        // The scene names where it was asked for; the expander, any file it read.
        Fail(where, key, err);
      }
      Spend(BytesOf(made), where, key, "its expansion");
      GameObject* go = BuildObject(made, parent, scope, parentPath);
      --depth_;
      return go;
    }
    // Errors inside an object made from another file name that file.
    std::string outerFile = ctx_.file;
    if (const DataValue* src = def.find("source")) {
      if (src->kind != DataValue::Kind::String) Fail(parentPath + "/?", "source", "expected a string");
      ctx_.file = src->s;
    }
    // Puts the outer file name back however this method is left. Until then components and
    // children read below report under the "source" file, unless they name their own.
    struct RestoreFile {
      ReadContext& ctx;
      std::string file;
      ~RestoreFile() { ctx.file = file; }
    } restore{ctx_, outerFile};
    std::string name = "GameObject";
    if (const DataValue* n = def.find("name")) {
      if (n->kind != DataValue::Kind::String) Fail(parentPath + "/?", "name", "expected a string");
      name = n->s;
    }
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx_.objectPath = path;
    ctx_.fieldPath.clear();
    ctx_.scope = scope;

    // Counted before creation, so the object past the limit is not made.
    if (++objects_ > SceneLoader::kMaxObjects) {
      ctx_.Fail(fmt::format("more than {} objects in one load", SceneLoader::kMaxObjects));
    }
    GameObject* go = world_.CreateDormant(name, parent, handle_);
    // Recorded at once, so that a failure in any later step still lets Build find and destroy it.
    // Children need no entry, as they go with their root.
    if (!parent) roots_.push_back(go);
    static const char* kKeys[] = {"name", "id", "tag", "active", "position", "rotation",
                                  "scale", "components", "children", "source"};
    // A misspelt field stops the load instead of being ignored.
    for (auto& [key, value] : def.fields) {
      bool known = false;
      for (auto* k : kKeys) known = known || key == k;
      if (!known) Fail(path, key, "unknown field");
    }
    if (const DataValue* id = def.find("id")) {
      if (id->kind != DataValue::Kind::String) Fail(path, "id", "expected a string");
      Register(scope, id->s, go, nullptr, path);
    }
    if (const DataValue* tag = def.find("tag")) {
      if (tag->kind != DataValue::Kind::String) Fail(path, "tag", "expected a string");
      go->SetTag(tag->s);
    }
    if (const DataValue* active = def.find("active")) {
      if (active->kind != DataValue::Kind::Bool) Fail(path, "active", "expected a boolean");
      go->SetActive(active->b);
    }
    {
      // The transform takes its fields from the same definition as the object, so names it reads
      // must also stand in kKeys.
      Reflector r = Reflector::Reader(def, ctx_);
      go->transform().Reflect(r);
    }
    if (const DataValue* comps = def.find("components")) {
      if (comps->kind != DataValue::Kind::Array) Fail(path, "components", "expected an array");
      for (auto& cdef : comps->items) BuildComponent(cdef, *go, scope, path);
    }
    if (const DataValue* children = def.find("children")) {
      if (children->kind != DataValue::Kind::Array) Fail(path, "children", "expected an array");
      // Comes after the components, because building a child moves the context's path and scope on
      // to that child.
      for (auto& child : children->items) BuildObject(child, go, scope, path, level + 1);
    }
    return go;
  }

  // Creates the component from its "type", then reads what the loader itself owns (limit, id,
  // enabled) and leaves the rest to the component's Reflect.
  void BuildComponent(const DataValue& cdef, GameObject& go, int scope, const std::string& path) {
    ctx_.objectPath = path;
    ctx_.fieldPath.clear();
    ctx_.scope = scope;
    if (cdef.kind != DataValue::Kind::Object) Fail(path, "components", "a component must be an object");
    const DataValue* type = cdef.find("type");
    if (!type || type->kind != DataValue::Kind::String) {
      Fail(path, "components", "a component needs a \"type\"");
    }
    Component* c = ComponentRegistry::Get().Create(type->s, go);
    if (!c) Fail(path, type->s, "unknown component type \"" + type->s + "\"");
    if (const ComponentRegistry::LoadLimit* limit = ComponentRegistry::Get().LimitOf(type->s)) {
      // Counted by kind and not by type, so types that share a kind share one allowance. With a
      // limit of 8 the eighth passes and the ninth fails.
      if (++perKind_[limit->kind] > limit->limit) {
        Fail(path, type->s,
             CountOutOfRange(perKind_[limit->kind], fmt::format("at most {} {} in one load", limit->limit, limit->kind)));
      }
    }
    if (const DataValue* id = cdef.find("id")) {
      if (id->kind != DataValue::Kind::String) Fail(path, type->s + ".id", "expected a string");
      Register(scope, id->s, &go, c, path);
    }
    if (const DataValue* en = cdef.find("enabled")) {
      // Only a Behaviour can be switched off, so "enabled" on another component is an error even
      // when it is true.
      auto* b = dynamic_cast<Behaviour*>(c);
      if (!b) Fail(path, type->s + ".enabled", "this component cannot be disabled");
      if (en->kind != DataValue::Kind::Bool) Fail(path, type->s + ".enabled", "expected a boolean");
      b->SetEnabled(en->b);
    }
    // Errors raised while reading the fields then carry the component's type in their path.
    ctx_.fieldPath.push_back(type->s);
    Reflector r = Reflector::Reader(cdef, ctx_);
    c->Reflect(r);
    // These three were read here and not by Reflect, so they are passed as known; any other name
    // left over is an error.
    r.CheckUnknown({"type", "id", "enabled"});
    ctx_.fieldPath.clear();
  }

  // Lays the instance's own fields over a copy of the prefab and builds the result as an ordinary
  // object in a new id scope. A prefab whose root is itself an instance comes back here through
  // BuildObject.
  GameObject* BuildPrefabInstance(const DataValue& def, const DataValue& prefabName,
                                  GameObject* parent, int scope, const std::string& parentPath,
                                  size_t level) {
    ctx_.objectPath = parentPath.empty() ? "(prefab instance)" : parentPath + "/(prefab instance)";
    ctx_.fieldPath = {"prefab"};
    if (prefabName.kind != DataValue::Kind::String) ctx_.Fail("expected a prefab name");
    if (++depth_ > 16) ctx_.Fail("prefabs nest deeper than 16 (a prefab includes itself?)");
    const CachedPrefab& cached = LoadPrefab(prefabName.s, ctx_);
    // Charged before the copy below is made, so a load over its budget stops before taking the
    // memory. The definition counts too, as its values are copied in.
    Spend(cached.bytes + BytesOf(def), ctx_.objectPath, "prefab", "\"" + prefabName.s + "\"");
    // A copy, because the changes below must not reach the cached data that other instances start
    // from.
    DataValue merged = *cached.data;
    std::string outerId;
    for (auto& [key, value] : def.fields) {
      // Copying "prefab" over would make the merged object an instance of the same prefab again;
      // "set" is applied separately below.
      if (key == "prefab" || key == "set") continue;
      // Kept apart so that it does not replace the id the prefab gives its root: that one belongs
      // to the inner scope, this one to the outer.
      if (key == "id") {
        if (value.kind != DataValue::Kind::String) ctx_.Fail("an id must be a string");
        outerId = value.s;
        continue;
      }
      DataValue* old = merged.find(key);
      // Two lists are joined: a prefab with 2 components and an instance listing 1 gives 3. Other
      // fields replace the prefab's value.
      if ((key == "components" || key == "children") && old &&
          old->kind == DataValue::Kind::Array && value.kind == DataValue::Kind::Array) {
        for (auto& item : value.items) old->items.push_back(item);
      } else if (old) {
        *old = value;
      } else {
        merged.fields.emplace_back(key, value);
      }
    }
    // Applied after the merge, so it can also reach components and children the instance added.
    if (const DataValue* set = def.find("set")) ApplySet(merged, *set, ctx_);
    // The new scope's number is its index in scopeParent_, so it is taken before the push. Two
    // instances can both hold an id "door", stored as (1, "door") and (2, "door").
    int inner = static_cast<int>(scopeParent_.size());
    scopeParent_.push_back(scope);
    GameObject* go = BuildObject(merged, parent, inner, parentPath, level);
    if (!outerId.empty()) Register(scope, outerId, go, nullptr, go->path());
    --depth_;
    return go;
  }

  // Needs the whole load built, so that references can point forwards. Checks run last, when the
  // references are in place.
  void Resolve() {
    for (auto& p : ctx_.pending) {
      auto [go, comp] = Lookup(p.target, p.scope);
      // Uses the place stored with the reference, since the context now points at whatever was
      // read last.
      if (!go) throw SceneError(p.where + ": dangling reference \"" + p.target + "\"");
      std::string err = p.resolve(go, comp);
      if (!err.empty()) throw SceneError(p.where + ": reference \"" + p.target + "\": " + err);
    }
    for (auto& check : ctx_.checks) {
      std::string err = check();
      if (!err.empty()) throw SceneError(err);
    }
  }

  const std::vector<GameObject*>& roots() const { return roots_; }
  ReadContext& ctx() { return ctx_; }

 private:
  // An id given to an object has a null comp; an id on a component keeps its object as well.
  struct Target {
    GameObject* go;
    Component* comp;
  };

  // Counts what a copy is about to take against the load's budget.
  void Spend(uint64_t bytes, const std::string& path, const std::string& field, std::string_view what) {
    // A running total that is not lowered when a copy goes away, so many small instances reach the
    // limit as surely as one large one.
    bytes_ += bytes;
    if (bytes_ > SceneLoader::kMaxLoadBytes) {
      Fail(path, field,
           fmt::format("{}: {}", what,
                       CountOutOfRange(bytes_, fmt::format("at most {} bytes copied in one load", SceneLoader::kMaxLoadBytes))));
    }
  }


  [[noreturn]] void Fail(const std::string& path, const std::string& field, const std::string& what) {
    ctx_.objectPath = path;
    ctx_.fieldPath = {field};
    ctx_.Fail(what);
  }

  void Register(int scope, const std::string& id, GameObject* go, Component* c,
                const std::string& path) {
    auto key = std::make_pair(scope, id);
    // The same id may occur in other scopes; only a repeat within one is refused.
    if (ids_.count(key)) Fail(path, "id", "id \"" + id + "\" is used twice");
    ids_[key] = {go, c};
  }

  // Tries ids first, from the reference's own scope outwards, and then reads the target as a path
  // of names from a root. An id therefore wins over an object of the same name. Returns nulls when
  // neither fits.
  std::pair<GameObject*, Component*> Lookup(const std::string& target, int scope) {
    // With scopeParent_ {-1, 0, 1} a search from scope 2 tries 2, 1 and 0, then stops at -1.
    // Content of a prefab can so refer to the scene, but the scene cannot see ids inside a prefab.
    for (int s = scope; s >= 0; s = scopeParent_[s]) {
      auto it = ids_.find({s, target});
      if (it != ids_.end()) return {it->second.go, it->second.comp};
    }
    std::string_view path = target;
    // "/Town/Door" and "Town/Door" mean the same.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    auto slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto* r : roots_) {
      if (r->name() != head) continue;
      if (slash == std::string_view::npos) return {r, nullptr};
      // When the rest of the path is not under this root the search goes on, as another root may
      // have the same name.
      if (auto* g = r->FindChild(path.substr(slash + 1))) return {g, nullptr};
    }
    return {nullptr, nullptr};
  }

  World& world_;
  int handle_;
  ReadContext ctx_;
  std::vector<GameObject*> roots_;
  std::map<std::pair<int, std::string>, Target> ids_;
  std::vector<int> scopeParent_;
  int depth_ = 0;
  size_t objects_ = 0;
  uint64_t bytes_ = 0;
  std::map<std::string, size_t> perKind_;
};

}  // namespace

namespace {
// A file named under content/ must be one of content/: a symbolic link inside it (a prefab,
// a folder of them, a level) may not lead elsewhere. Links in the content folder's own path
// are the user's business. "" or what is wrong.
std::string OutsideContent(const std::string& path, int fd) {
  if (!Engine::HasCurrent()) return {};
  const std::string& dir = Engine::Current().contentDir();
  // The slash after the prefix matters: with a folder "/a/content", the path "/a/content2/x" is
  // not in it.
  if (dir.empty() || path.compare(0, dir.size(), dir) != 0 || path.size() <= dir.size() || path[dir.size()] != '/') {
    return {};
  }
  std::error_code ec;
  // Resolved in full so that it can be compared with the opened file's path, in which links are
  // already followed.
  const std::filesystem::path root = std::filesystem::canonical(dir, ec);
  if (ec) return {};
  // What was opened, not what the name leads to now.
  const std::filesystem::path opened = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
  if (ec) return {};
  const std::string r = root.string() + "/";
  if (opened.string().compare(0, r.size(), r) == 0) return {};
  return path + ": a symbolic link leads out of the content folder";
}
}  // namespace

bool SceneLoader::ReadText(const std::string& path, std::string& out, std::string& error, uint64_t maxBytes) {
  // Non-blocking, so that a FIFO where a file should be is refused instead of waited on.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = fmt::format("{}: cannot be read ({})", path, std::strerror(errno));
    return false;
  }
  struct stat st {};
  // Asks about the open descriptor and not the path, so the checks hold for the very file that is
  // read below.
  bool ok = ::fstat(fd, &st) == 0;
  if (!ok) {
    error = fmt::format("{}: cannot be read ({})", path, std::strerror(errno));
  } else if (!S_ISREG(st.st_mode)) {
    error = path + ": is not a regular file";
    ok = false;
  } else if (std::string bad = OutsideContent(path, fd); !bad.empty()) {
    error = bad;
    ok = false;
  } else if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    // Checked before the buffer is sized, so an oversized file costs no memory.
    error = fmt::format("{}: {} bytes is too large (limit {})", path, st.st_size, maxBytes);
    ok = false;
  }
  if (ok) {
    out.assign(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // One read may return less than asked for, so it repeats until the buffer is full. Bytes added
    // after fstat are not read, as the buffer keeps the size found there.
    while (got < out.size()) {
      ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    out.resize(got);  // a file that shrank while read parses as what was there
  }
  ::close(fd);
  return ok;
}

bool SceneLoader::ReadFile(const std::string& path, DataValue& out, std::string& error) {
  std::string text;
  if (!ReadText(path, text, error)) return false;
  std::string err;
  if (!ParseData(text, out, err)) {
    error = path + ": malformed JSON: " + err;
    return false;
  }
  return true;
}

// Builds all objects of a scene or none. On success they are still dormant and the caller must
// wake them; on failure the roots stay out of the result and the error is one message.
SceneLoader::Result SceneLoader::Build(const DataValue& data, const std::string& file, int handle,
                                       World& world) {
  Result res;
  Builder b(world, handle, file);
  try {
    if (data.kind != DataValue::Kind::Object) throw SceneError(file + ": a scene must be an object");
    for (auto& [key, v] : data.fields) {
      // Other top-level keys are refused, so a misspelt "objects" is named instead of giving an
      // empty scene.
      if (key != "objects" && key != "name") throw SceneError(file + ": unknown field '" + key + "'");
    }
    const DataValue* objs = data.find("objects");
    if (!objs || objs->kind != DataValue::Kind::Array) {
      throw SceneError(file + ": a scene needs an \"objects\" array");
    }
    for (auto& def : objs->items) b.BuildObject(def, nullptr, 0, "");
    b.Resolve();
    res.ok = true;
    res.roots = b.roots();
  } catch (const SceneError& e) {
    // Nothing built has woken yet, so no hook runs while it goes.
    res.error = e.what();
    // Destroying a root takes the children built under it too.
    for (auto* r : b.roots()) world.DestroyImmediate(r);
  }
  return res;
}

// Builds a prefab outside a scene load and wakes it. Returns null, with the reason logged, when it
// cannot be read or built.
GameObject* SceneLoader::InstantiatePrefab(std::string_view name, GameObject* parent) {
  Engine& e = Engine::Current();
  ReadContext ctx;
  ctx.file = PrefabPath(name);
  DataValue def;
  try {
    def = *LoadPrefab(name, ctx).data;
  } catch (const SceneError& err) {
    Log::Write(err.what());
    return nullptr;
  }
  // Wraps the name as {"objects": [{"prefab": name}]}, so a lone prefab goes through Build with
  // the same limits, id scopes and clean-up as a scene.
  DataValue wrapper;
  wrapper.kind = DataValue::Kind::Object;
  DataValue objects;
  objects.kind = DataValue::Kind::Array;
  DataValue inst;
  inst.kind = DataValue::Kind::Object;
  DataValue prefabName;
  prefabName.kind = DataValue::Kind::String;
  prefabName.s = std::string(name);
  inst.fields.emplace_back("prefab", std::move(prefabName));
  objects.items.push_back(inst);
  wrapper.fields.emplace_back("objects", objects);
  // The new object joins its parent's scene, or the active one when it has no parent.
  int handle = parent ? parent->scene() : e.world().activeScene();
  Result res = Build(wrapper, ctx.file, handle, e.world());
  if (!res.ok) {
    Log::Write(res.error);
    return nullptr;
  }
  // The wrapper holds one object, so a successful build has exactly one root.
  GameObject* go = res.roots.front();
  // Done before Activate, so hooks that run on waking find the parent already set.
  if (parent) go->SetParent(parent, false);
  e.world().Activate(go);
  return go;
}

// The next use of a prefab reads its file again. Not to be called while a reference from
// LoadPrefab is in use.
void SceneLoader::ClearPrefabCache() { PrefabCache().clear(); }

void SceneLoader::RegisterExpander(std::string key, Expander expander) {
  // Registering a key again replaces its expander.
  Expanders()[std::move(key)] = std::move(expander);
}

}  // namespace bl
