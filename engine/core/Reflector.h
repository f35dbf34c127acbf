#pragma once
#include <concepts>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/DataValue.h"
#include "engine/core/OpArg.h"

namespace bl {

// A content error: the message names the file, the object path and the field.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the scene loader keeps while reading one file: where it is (for messages) and the
// references to resolve once every object exists.
class ReadContext {
 public:
  using Resolve = std::function<std::string(GameObject* target, Component* named)>;
  std::string file;
  std::string objectPath;
  std::vector<std::string> fieldPath;
  int scope = 0;

  std::string Where() const;
  [[noreturn]] void Fail(std::string_view what) const;
  // `resolve` returns "" or what is wrong with the target.
  void DeferRef(std::string target, Resolve resolve);

  struct Pending {
    std::string target;
    std::string where;
    int scope;
    Resolve resolve;
  };
  std::vector<Pending> pending;
  // Run after every reference is resolved; each returns "" or a full error message.
  std::vector<std::function<std::string()>> checks;
};

// The values a numeric field may take, both ends included unless `aboveLo` (a radius, a
// mass: zero is no more sensible than a negative). For vectors and lists every element.
struct Range {
  double lo = 0;
  double hi = 0;
  bool aboveLo = false;
  static constexpr Range Between(double lo, double hi) { return {lo, hi, false}; }
  static constexpr Range Above(double lo, double hi) { return {lo, hi, true}; }
  static constexpr Range AtLeast(double lo) { return {lo, 1e300, false}; }
  static constexpr Range Exactly(double n) { return {n, n, false}; }
  bool Holds(double v) const { return (aboveLo ? v > lo : v >= lo) && v <= hi; }
  std::string Describe() const;
};

// The wordings of a refused field, after "file: object 'path': field 'name': ". Every check
// of the vocabulary below words its refusal with one of these.
//   value 5 is out of range (limit: from 0 to 1)
//   count 3 is out of range (limit: exactly 2)
//   value "ferry" is unknown (limit: a clip of an Animation on the zone or above it)
std::string OutOfRange(std::string_view value, std::string_view limit);
std::string CountOutOfRange(size_t count, std::string_view limit);
std::string Unknown(std::string_view value, std::string_view limit);
// A value as a message names it: numbers as written, strings quoted.
std::string ValueText(double v);
std::string ValueText(float v);
std::string ValueText(std::string_view v);
template <class T>
  requires std::is_integral_v<T>
std::string ValueText(T v) {
  return std::to_string(v);
}

template <class T>
struct EnumNames;  // specialise: static constexpr std::pair<const char*, T> values[]

#define BL_ENUM_NAMES(Type, ...)                                               \
  template <>                                                                  \
  struct EnumNames<Type> {                                                     \
    static constexpr std::pair<const char*, Type> values[] = {__VA_ARGS__};    \
  }

template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

// Visits a component's (or record's) fields and public operations. The scene loader
// reads fields through it; buttons and scheduled calls invoke operations through it.
//
//   void Image::Reflect(Reflector& r) {
//     r.field("fillAmount", fillAmount_).field("sprite", sprite_);
//     r.op("SetFill", this, &Image::SetFill);
//   }
class Reflector {
 public:
  enum class Mode { Read, Invoke, Describe };

  static Reflector Reader(const DataValue& node, ReadContext& ctx) {
    Reflector r(Mode::Read);
    r.node_ = &node;
    r.ctx_ = &ctx;
    return r;
  }
  static Reflector Invoker(std::string_view op, const OpArg& arg) {
    Reflector r(Mode::Invoke);
    r.opName_ = op;
    r.arg_ = &arg;
    return r;
  }
  static Reflector Describer() { return Reflector(Mode::Describe); }

  Mode mode() const { return mode_; }
  bool reading() const { return mode_ == Mode::Read; }
  // Read mode: the data names this field.
  bool has(std::string_view name) const { return reading() && node_->find(name); }

  template <class T>
  Reflector& field(const char* name, T& value);
  // A number (or vector, or list of them) that content may only set within `range`.
  template <class T>
  Reflector& field(const char* name, T& value, Range range);

  // The checks of content as it is read, each failing the load at field `name` in one of
  // the wordings above. A check of a field the data does not name passes (a prefab's list
  // left to a later override), except `required`.
  //
  // A list must hold a number of entries within `range` (two turning points).
  Reflector& count(const char* name, size_t entries, Range range);
  // A rule between fields read so far (a lower limit not above the upper one), checked
  // whatever the data names: when it does not hold, `value` is out of range, `limit` in words.
  template <class V>
  Reflector& rule(const char* name, bool holds, const V& value, std::string_view limit);
  // `index` must point into `list` (read so far, of `size` entries) when the list has any.
  Reflector& index(const char* name, int index, size_t size, const char* list);
  // A name that must be one the game knows (a body kind, an icon): `limit` says which.
  Reflector& known(const char* name, bool holds, std::string_view value, std::string_view limit);
  // The data must name this field.
  Reflector& required(const char* name);
  // A plain failure at a field, in words; `name` null for the object itself.
  Reflector& fail(const char* name, std::string_view what);
  // A check that runs once every reference of the file is resolved (the clip a resolved
  // object must hold). `check` returns "" or what is wrong, worded as above; `name` null
  // for the component itself.
  Reflector& later(const char* name, std::function<std::string()> check);

  template <class C, class R, class... A>
    requires(sizeof...(A) <= 1)
  Reflector& op(const char* name, C* self, R (C::*fn)(A...));

  // Read mode: a field the data may hold that another reader takes.
  Reflector& ignored(const char* name) {
    if (reading()) seen_.emplace_back(name);
    if (mode_ == Mode::Describe) fields_.emplace_back(name);
    return *this;
  }
  // Read mode: fails on data keys that no field took (besides `ignored`).
  void CheckUnknown(std::initializer_list<std::string_view> ignored = {}) const;
  // Read mode: fails on data keys that are not in `known` (checked before reading).
  void CheckUnknown(const std::vector<std::string>& known) const;

  // Invoke mode results.
  bool found() const { return found_; }
  const std::string& error() const { return error_; }
  // Describe mode results.
  const std::vector<std::string>& fieldNames() const { return fields_; }
  const std::vector<std::pair<std::string, OpArg::Kind>>& opNames() const { return ops_; }

  ReadContext& context() const { return *ctx_; }

 private:
  explicit Reflector(Mode m) : mode_(m) {}
  [[noreturn]] void Fail(const char* name, std::string_view what);
  template <class A>
  static constexpr OpArg::Kind ArgKind();

  Mode mode_;
  const DataValue* node_ = nullptr;
  ReadContext* ctx_ = nullptr;
  std::vector<std::string> seen_;
  std::string_view opName_;
  const OpArg* arg_ = nullptr;
  bool found_ = false;
  std::string error_;
  std::vector<std::string> fields_;
  std::vector<std::pair<std::string, OpArg::Kind>> ops_;
};

// Value readers. Each type a field can hold has one; component headers may add their own
// for asset names (found by argument-dependent lookup).
void ReadValue(const DataValue& v, bool& out, ReadContext& ctx);
void ReadValue(const DataValue& v, int& out, ReadContext& ctx);
void ReadValue(const DataValue& v, int64_t& out, ReadContext& ctx);
void ReadValue(const DataValue& v, float& out, ReadContext& ctx);
void ReadValue(const DataValue& v, double& out, ReadContext& ctx);
void ReadValue(const DataValue& v, std::string& out, ReadContext& ctx);
void ReadValue(const DataValue& v, glm::vec2& out, ReadContext& ctx);
void ReadValue(const DataValue& v, glm::vec3& out, ReadContext& ctx);
void ReadValue(const DataValue& v, glm::vec4& out, ReadContext& ctx);
void ReadValue(const DataValue& v, Color& out, ReadContext& ctx);  // components from 0 to 1
// A colour whose components may go beyond 1 (an emission brighter than white).
void ReadColor(const DataValue& v, Color& out, const Range& range, ReadContext& ctx);
void ReadValue(const DataValue& v, OpArg& out, ReadContext& ctx);

// A list field kept as data, for its owner to read item by item (a catalogue whose
// messages name each entry as an object of its own).
struct DataList {
  const DataValue* list = nullptr;
  size_t size() const { return list ? list->items.size() : 0; }
  const DataValue& operator[](size_t i) const { return list->items[i]; }
};
void ReadValue(const DataValue& v, DataList& out, ReadContext& ctx);
// An entry of such a list as messages name it: `kind "its name"`, or `kind N` (from 1)
// while it has none.
std::string EntryName(const DataValue& entry, std::string_view kind, size_t index);

// "a", "b" or "c": the names an enum field takes, for messages.
std::string JoinNames(const char* const* names, size_t count);

template <class T>
  requires std::is_enum_v<T>
void ReadValue(const DataValue& v, T& out, ReadContext& ctx) {
  auto names = [] {
    constexpr size_t n = std::size(EnumNames<T>::values);
    const char* list[n];
    for (size_t i = 0; i < n; ++i) list[i] = EnumNames<T>::values[i].first;
    return JoinNames(list, n);
  };
  if (v.kind == DataValue::Kind::Int) {
    // A number is taken only when it is one of the enum's own values.
    for (auto& [name, value] : EnumNames<T>::values) {
      if (static_cast<int64_t>(value) == v.i) {
        out = value;
        return;
      }
    }
    ctx.Fail("the number " + std::to_string(v.i) + " is not a value of this enum (" + names() + ")");
  }
  if (v.kind != DataValue::Kind::String) ctx.Fail("expected an enum name (" + names() + ")");
  for (auto& [name, value] : EnumNames<T>::values) {
    if (v.s == name) {
      out = value;
      return;
    }
  }
  ctx.Fail("unknown enum value \"" + v.s + "\" (" + names() + ")");
}

// Range checks of values already read, one per kind of numeric field.
void CheckRange(double v, const Range& range, ReadContext& ctx);
// A float is named as content wrote it (0.4, not 0.4000000059604645).
void CheckRange(float v, const Range& range, ReadContext& ctx);
template <class T>
  requires std::is_integral_v<T>
void CheckRange(const T& v, const Range& range, ReadContext& ctx) {
  CheckRange(static_cast<double>(v), range, ctx);
}
template <glm::length_t L, class T, glm::qualifier Q>
void CheckRange(const glm::vec<L, T, Q>& v, const Range& range, ReadContext& ctx) {
  for (glm::length_t i = 0; i < L; ++i) CheckRange(v[i], range, ctx);
}
template <class T>
void CheckRange(const std::vector<T>& v, const Range& range, ReadContext& ctx) {
  for (size_t i = 0; i < v.size(); ++i) {
    ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
    CheckRange(v[i], range, ctx);
    ctx.fieldPath.pop_back();
  }
}

template <class T>
void ReadValue(const DataValue& v, std::vector<T>& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::Array) ctx.Fail("expected an array");
  out.clear();
  out.resize(v.items.size());
  for (size_t i = 0; i < v.items.size(); ++i) {
    ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
    ReadValue(v.items[i], out[i], ctx);
    ctx.fieldPath.pop_back();
  }
}

template <class T>
void ReadValue(const DataValue& v, Ref<T>& out, ReadContext& ctx) {
  if (v.kind == DataValue::Kind::Null) {
    out.reset();
    return;
  }
  if (v.kind != DataValue::Kind::String) ctx.Fail("expected a reference (an id or a path)");
  Ref<T>* slot = &out;
  ctx.DeferRef(v.s, [slot](GameObject* go, Component* named) -> std::string {
    if constexpr (std::is_same_v<T, GameObject>) {
      *slot = go;
      return {};
    } else {
      T* c = named ? dynamic_cast<T*>(named) : nullptr;
      if (!c) c = go->GetComponent<T>();
      if (!c) return "the target has no component of the wanted type";
      *slot = c;
      return {};
    }
  });
}

template <class T>
  requires(Reflectable<T> && !std::is_base_of_v<Component, T>)
void ReadValue(const DataValue& v, T& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::Object) ctx.Fail("expected an object");
  // A misspelt field is named before anything it leaves missing.
  Reflector names = Reflector::Describer();
  out.Reflect(names);
  Reflector r = Reflector::Reader(v, ctx);
  r.CheckUnknown(names.fieldNames());
  out.Reflect(r);
}

template <class T>
Reflector& Reflector::field(const char* name, T& value) {
  if (mode_ == Mode::Describe) {
    fields_.emplace_back(name);
  } else if (mode_ == Mode::Read) {
    seen_.emplace_back(name);
    if (const DataValue* v = node_->find(name)) {
      ctx_->fieldPath.emplace_back(name);
      ReadValue(*v, value, *ctx_);
      ctx_->fieldPath.pop_back();
    }
  }
  return *this;
}

template <class T>
Reflector& Reflector::field(const char* name, T& value, Range range) {
  if (mode_ != Mode::Read) return field(name, value);
  seen_.emplace_back(name);
  if (const DataValue* v = node_->find(name)) {
    ctx_->fieldPath.emplace_back(name);
    ReadValue(*v, value, *ctx_);
    CheckRange(value, range, *ctx_);
    ctx_->fieldPath.pop_back();
  }
  return *this;
}

template <class V>
Reflector& Reflector::rule(const char* name, bool holds, const V& value, std::string_view limit) {
  if (mode_ != Mode::Read || holds) return *this;
  Fail(name, OutOfRange(ValueText(value), limit));
}

// Argument conversion for invoked operations.
template <class A>
bool ConvertArg(const OpArg& a, A& out) {
  using K = OpArg::Kind;
  if constexpr (std::is_same_v<A, bool>) {
    if (a.kind != K::Bool) return false;
    out = a.b;
  } else if constexpr (std::is_integral_v<A>) {
    // A number the parameter cannot hold is refused, not wrapped (4294967296 is not 0).
    if (a.kind != K::Int || !std::in_range<A>(a.i)) return false;
    out = static_cast<A>(a.i);
  } else if constexpr (std::is_floating_point_v<A>) {
    if (a.kind == K::Int) {
      out = static_cast<A>(a.i);
    } else if (a.kind == K::Float) {
      out = static_cast<A>(a.f);
    } else {
      return false;
    }
  } else if constexpr (std::is_same_v<A, std::string>) {
    if (a.kind != K::String) return false;
    out = a.s;
  } else if constexpr (std::is_same_v<A, GameObject*>) {
    if (a.kind != K::Object) return false;
    out = a.object.get();
  } else if constexpr (std::is_pointer_v<A> &&
                       std::is_base_of_v<Component, std::remove_pointer_t<A>>) {
    if (a.kind != K::Object) return false;
    out = a.object ? a.object->GetComponent<std::remove_pointer_t<A>>() : nullptr;
  } else {
    static_assert(sizeof(A) == 0, "unsupported operation argument type");
  }
  return true;
}

template <class A>
constexpr OpArg::Kind Reflector::ArgKind() {
  using K = OpArg::Kind;
  if constexpr (std::is_same_v<A, bool>) return K::Bool;
  else if constexpr (std::is_integral_v<A>) return K::Int;
  else if constexpr (std::is_floating_point_v<A>) return K::Float;
  else if constexpr (std::is_same_v<A, std::string>) return K::String;
  else return K::Object;
}

template <class C, class R, class... A>
  requires(sizeof...(A) <= 1)
Reflector& Reflector::op(const char* name, C* self, R (C::*fn)(A...)) {
  if (mode_ == Mode::Describe) {
    if constexpr (sizeof...(A) == 0) {
      ops_.emplace_back(name, OpArg::Kind::None);
    } else {
      ops_.emplace_back(name, (ArgKind<std::decay_t<A>>(), ...));
    }
    return *this;
  }
  if (mode_ != Mode::Invoke || found_ || opName_ != name) return *this;
  found_ = true;
  if constexpr (sizeof...(A) == 0) {
    (self->*fn)();
  } else {
    std::tuple<std::decay_t<A>...> args{};
    if (!ConvertArg(*arg_, std::get<0>(args))) {
      error_ = std::string("operation '") + name + "' cannot take " +
               OpArg::KindName(arg_->kind) + " argument";
      return *this;
    }
    (self->*fn)(std::get<0>(args));
  }
  return *this;
}

// Calls a public operation of a component by name. Returns false when it has none.
bool InvokeOperation(Component& c, std::string_view op, const OpArg& arg);

}  // namespace bl
