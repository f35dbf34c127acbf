/*
 * Converts parsed data into typed fields and turns bad content into errors that name the file,
 * object and field. ReadValue overloads convert one value each and throw through
 * ReadContext::Fail, while the Reflector's rules judge values already read. Whatever depends on
 * other objects is queued on the context, as a pending reference or a later check, with its
 * location captured at once. Outside read mode the rules do nothing, since the same Reflect method
 * also serves to describe and invoke operations, which is how InvokeOperation works.
 */
#include "engine/core/Reflector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace bl {

// Each phrase is worded to stand before "argument", as in "cannot take an integer argument".
const char* OpArg::KindName(Kind k) {
  switch (k) {
    case Kind::None: return "no";
    case Kind::Int: return "an integer";
    case Kind::Float: return "a float";
    case Kind::String: return "a string";
    case Kind::Bool: return "a bool";
    case Kind::Object: return "an object";
  }
  return "?";
}

std::string ReadContext::Where() const {
  std::string w = file + ": object '" + objectPath + "'";
  if (!fieldPath.empty()) {
    w += ": field '";
    for (size_t i = 0; i < fieldPath.size(); ++i) {
      // An index attaches without a dot: "items", "[2]", "color" reads items[2].color.
      if (i > 0 && fieldPath[i].front() != '[') w += '.';
      w += fieldPath[i];
    }
    w += "'";
  }
  return w;
}

// Always throws, so callers carry on below a failed test as if the value were good. OneLine keeps
// quoted content from breaking the message into several lines.
void ReadContext::Fail(std::string_view what) const {
  throw SceneError(OneLine(Where() + ": " + std::string(what)));
}

void ReadContext::DeferRef(std::string target, Resolve resolve) {
  // Where() is taken now because fieldPath will have moved on by the time the reference is
  // resolved.
  pending.push_back({std::move(target), Where(), scope, std::move(resolve)});
}

std::string Range::Describe() const {
  if (lo == hi && !aboveLo) return fmt::format("exactly {}", lo);
  // An upper bound this large counts as none, so only the lower one is named: "at least 0", or
  // "above 0" when lo itself is excluded.
  if (hi >= 1e300) return fmt::format("{} {}", aboveLo ? "above" : "at least", lo);
  return aboveLo ? fmt::format("above {} up to {}", lo, hi) : fmt::format("from {} to {}", lo, hi);
}

std::string OutOfRange(std::string_view value, std::string_view limit) {
  return fmt::format("value {} is out of range (limit: {})", value, limit);
}
std::string CountOutOfRange(size_t count, std::string_view limit) {
  return fmt::format("count {} is out of range (limit: {})", count, limit);
}
std::string Unknown(std::string_view value, std::string_view limit) {
  return fmt::format("value {} is unknown (limit: {})", value, limit);
}
std::string ValueText(double v) { return fmt::format("{}", v); }
std::string ValueText(float v) { return fmt::format("{}", v); }
std::string ValueText(std::string_view v) { return fmt::format("\"{}\"", v); }

std::string JoinNames(const char* const* names, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    // Three names give "a", "b" or "c"; two give "a" or "b".
    if (i > 0) out += i + 1 == count ? " or " : ", ";
    out += fmt::format("\"{}\"", names[i]);
  }
  return out;
}

void CheckRange(double v, const Range& range, ReadContext& ctx) {
  if (!range.Holds(v)) ctx.Fail(OutOfRange(ValueText(v), range.Describe()));
}

void CheckRange(float v, const Range& range, ReadContext& ctx) {
  if (!range.Holds(v)) ctx.Fail(OutOfRange(ValueText(v), range.Describe()));
}

Reflector& Reflector::count(const char* name, size_t entries, Range range) {
  // An absent field is not judged, so a default that lies outside the range passes. No return
  // follows Fail below because it throws.
  if (mode_ != Mode::Read || !node_->find(name) || range.Holds(static_cast<double>(entries))) {
    return *this;
  }
  Fail(name, CountOutOfRange(entries, range.Describe()));
}

Reflector& Reflector::index(const char* name, int index, size_t size, const char* list) {
  // An empty list accepts any index here, which also keeps size - 1 from wrapping in the message.
  // With three entries, index 3 fails with "from 0 to 2".
  if (size == 0 || (index >= 0 && static_cast<size_t>(index) < size)) return *this;
  return rule(name, false, index, fmt::format("from 0 to {}, an index of {}", size - 1, list));
}

Reflector& Reflector::known(const char* name, bool holds, std::string_view value,
                            std::string_view limit) {
  if (mode_ != Mode::Read || holds || !node_->find(name)) return *this;
  Fail(name, Unknown(ValueText(value), limit));
}

Reflector& Reflector::required(const char* name) {
  if (mode_ != Mode::Read || node_->find(name)) return *this;
  Fail(name, "missing");
}

Reflector& Reflector::fail(const char* name, std::string_view what) {
  if (mode_ != Mode::Read) return *this;
  Fail(name, what);
}

void Reflector::Fail(const char* name, std::string_view what) {
  // The name is not popped again, because the next call throws.
  if (name) ctx_->fieldPath.emplace_back(name);
  ctx_->Fail(what);
}

Reflector& Reflector::later(const char* name, std::function<std::string()> check) {
  if (mode_ != Mode::Read) return *this;
  if (name) ctx_->fieldPath.emplace_back(name);
  // The location is built now, with the name pushed only for that moment; when the check finally
  // runs, the context describes some other place. An empty result from the check means it passed
  // and must stay empty, so the location is added only to a real message.
  std::string where = ctx_->Where();
  if (name) ctx_->fieldPath.pop_back();
  ctx_->checks.push_back([where = std::move(where), check = std::move(check)]() -> std::string {
    std::string what = check();
    return what.empty() ? what : where + ": " + what;
  });
  return *this;
}

namespace {
void ExpectNumber(const DataValue& v, ReadContext& ctx) {
  if (!v.isNumber()) {
    ctx.Fail(std::string("expected a number, found ") + DataValue::KindName(v.kind));
  }
}
// A number that fits a float: beyond it the cast is undefined and the value useless.
float ToFloat(const DataValue& v, ReadContext& ctx) {
  ExpectNumber(v, ctx);
  double d = v.number();
  constexpr double kMax = std::numeric_limits<float>::max();
  // Written as a negated "inside" test so that NaN, which fails every comparison, is refused too.
  if (!(d >= -kMax && d <= kMax)) ctx.Fail(OutOfRange(ValueText(d), fmt::format("{:g} either way", kMax)));
  return static_cast<float>(d);
}
template <size_t N>
void ReadFloats(const DataValue& v, float* out, ReadContext& ctx) {
  // The length must match exactly; a short array is not padded and a long one is not cut.
  if (v.kind != DataValue::Kind::Array || v.items.size() != N) {
    ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
  }
  for (size_t i = 0; i < N; ++i) out[i] = ToFloat(v.items[i], ctx);
}
}  // namespace

void ReadValue(const DataValue& v, bool& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::Bool) {
    ctx.Fail(std::string("expected a boolean, found ") + DataValue::KindName(v.kind));
  }
  out = v.b;
}

void ReadValue(const DataValue& v, int& out, ReadContext& ctx) {
  // Reading through 64 bits lets 3000000000 be reported as out of range instead of wrapping to a
  // negative int. It also brings along the acceptance of whole floats.
  int64_t wide = 0;
  ReadValue(v, wide, ctx);
  if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
    ctx.Fail(OutOfRange(ValueText(wide), fmt::format("from {} to {}", std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
  }
  out = static_cast<int>(wide);
}

void ReadValue(const DataValue& v, int64_t& out, ReadContext& ctx) {
  // A whole float counts as an integer: 3.0 reads as 3, while 3.5 and NaN fall through to the
  // error below. Infinity equals its own floor and is stopped by the limit test.
  if (v.kind == DataValue::Kind::Float && std::floor(v.f) == v.f) {
    // 2^63 itself does not fit; anything below it in magnitude converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    if (!(v.f > -kLimit && v.f < kLimit)) {
      ctx.Fail(OutOfRange(ValueText(v.f), "64 bits"));
    }
    out = static_cast<int64_t>(v.f);
    return;
  }
  if (v.kind != DataValue::Kind::Int) {
    ctx.Fail(std::string("expected an integer, found ") + DataValue::KindName(v.kind));
  }
  out = v.i;
}

void ReadValue(const DataValue& v, float& out, ReadContext& ctx) { out = ToFloat(v, ctx); }

void ReadValue(const DataValue& v, double& out, ReadContext& ctx) {
  ExpectNumber(v, ctx);
  out = v.number();
}

void ReadValue(const DataValue& v, std::string& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::String) {
    ctx.Fail(std::string("expected a string, found ") + DataValue::KindName(v.kind));
  }
  out = v.s;
}

void ReadValue(const DataValue& v, glm::vec2& out, ReadContext& ctx) {
  ReadFloats<2>(v, &out.x, ctx);
}

void ReadValue(const DataValue& v, glm::vec3& out, ReadContext& ctx) {
  if (v.isNumber()) {  // a single number means the same on every axis
    out = glm::vec3(ToFloat(v, ctx));
    return;
  }
  ReadFloats<3>(v, &out.x, ctx);
}

void ReadValue(const DataValue& v, glm::vec4& out, ReadContext& ctx) {
  ReadFloats<4>(v, &out.x, ctx);
}

// Plain colours keep their channels within 0 to 1; callers that need another range use ReadColor
// directly.
void ReadValue(const DataValue& v, Color& out, ReadContext& ctx) { ReadColor(v, out, Range::Between(0, 1), ctx); }

void ReadColor(const DataValue& v, Color& out, const Range& range, ReadContext& ctx) {
  // "#rrggbb" / "#rrggbbaa", or [r, g, b] / [r, g, b, a] from 0 to 1.
  if (v.kind == DataValue::Kind::String) {
    const std::string& s = v.s;
    // Seven characters are # and three pairs, nine add an alpha pair. The length is settled first
    // because hex indexes the string without checking.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\"");
    auto hex = [&](size_t at) {
      unsigned value = 0;
      for (size_t i = at; i < at + 2; ++i) {
        char c = s[i];
        // 99 marks a character that is no hex digit, being above any real digit. The pair "80"
        // gives 8 * 16 + 0 = 128, returned as about 0.502.
        unsigned d = (c >= '0' && c <= '9')   ? c - '0'
                     : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                     : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                              : 99;
        if (d == 99) ctx.Fail("expected a colour \"#rrggbb\"");
        value = value * 16 + d;
      }
      return value / 255.f;
    };
    out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
    return;
  }
  if (v.kind != DataValue::Kind::Array || (v.items.size() != 3 && v.items.size() != 4)) {
    ctx.Fail("expected a colour: \"#rrggbb\" or [r, g, b(, a)]");
  }
  // Alpha stays 1 when the array has only three numbers.
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < v.items.size(); ++i) {
    // The index joins the path while its channel is read, so an error points at, say, color[1].
    ctx.fieldPath.push_back("[" + std::to_string(i) + "]");
    c[i] = ToFloat(v.items[i], ctx);
    CheckRange(c[i], range, ctx);
    ctx.fieldPath.pop_back();
  }
  out = {c[0], c[1], c[2], c[3]};
}

void ReadValue(const DataValue& v, DataList& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::Array) ctx.Fail("expected an array");
  // Only a pointer is kept, so the parsed data must outlive the list.
  out.list = &v;
}

std::string EntryName(const DataValue& entry, std::string_view kind, size_t index) {
  const DataValue* name = entry.kind == DataValue::Kind::Object ? entry.find("name") : nullptr;
  if (name && name->kind == DataValue::Kind::String && !name->s.empty()) {
    return fmt::format("{} \"{}\"", kind, name->s);
  }
  // Unnamed entries are counted from 1 for the reader: index 0 with kind "entry" gives "entry 1".
  return fmt::format("{} {}", kind, index + 1);
}

void ReadValue(const DataValue& v, OpArg& out, ReadContext& ctx) {
  switch (v.kind) {
    case DataValue::Kind::Null: out = OpArg{}; return;
    case DataValue::Kind::Int: out = OpArg::Int(v.i); return;
    // Checked against the float range although OpArg stores a double, so a number too large for a
    // float fails at load.
    case DataValue::Kind::Float: out = OpArg::Float(ToFloat(v, ctx)); return;
    case DataValue::Kind::String: out = OpArg::String(v.s); return;
    case DataValue::Kind::Bool: out = OpArg::Bool(v.b); return;
    case DataValue::Kind::Object: {
      const DataValue* ref = v.find("ref");
      // "ref" must be the sole field, so a misspelt or extra key is an error and not silently
      // dropped.
      if (!ref || ref->kind != DataValue::Kind::String || v.fields.size() != 1) {
        ctx.Fail("an object argument is written {\"ref\": \"id or path\"}");
      }
      out = OpArg{};
      out.kind = OpArg::Kind::Object;
      // The object is filled in later through this pointer, so the OpArg must not move or be
      // destroyed before references are resolved. Until then its kind is Object but its reference
      // is empty.
      OpArg* slot = &out;
      ctx.DeferRef(ref->s, [slot](GameObject* go, Component*) -> std::string {
        slot->object = go;
        return {};
      });
      return;
    }
    case DataValue::Kind::Array: ctx.Fail("an argument cannot be an array");
  }
}

// Stops at the first key found neither in seen_ nor in ignored, so call it after the fields have
// been reflected.
void Reflector::CheckUnknown(std::initializer_list<std::string_view> ignored) const {
  if (mode_ != Mode::Read) return;
  for (auto& [key, value] : node_->fields) {
    if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
    if (std::find(ignored.begin(), ignored.end(), key) != ignored.end()) continue;
    ctx_->fieldPath.push_back(key);
    ctx_->Fail("unknown field");
  }
}

// Judges by the caller's list alone and does not consult seen_.
void Reflector::CheckUnknown(const std::vector<std::string>& known) const {
  if (mode_ != Mode::Read) return;
  for (auto& [key, value] : node_->fields) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    ctx_->fieldPath.push_back(key);
    ctx_->Fail("unknown field");
  }
}

// Reflects the component with an invoker carrying the name and argument. An error is logged but
// does not change the result: found() is returned either way, and OperationCall::Invoke relies on
// it to decide whether to try the next component.
bool InvokeOperation(Component& c, std::string_view op, const OpArg& arg) {
  Reflector r = Reflector::Invoker(op, arg);
  c.Reflect(r);
  if (!r.error().empty()) {
    Log::Format("{} on '{}': {}", c.typeName(), c.gameObject()->name(), r.error());
  }
  return r.found();
}

}  // namespace bl
