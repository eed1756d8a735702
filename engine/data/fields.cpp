/*
 * Turns JSON from templates into component field values, colours and bound method calls, and turns
 * live components back into JSON. FieldRegistry::Apply looks up the component's type and runs each
 * named field's read function, whose codec calls the helpers in detail. Plain values are stored at
 * once, while object references and event calls are queued as steps that run only after every
 * field has been read. An event call passes through two stages: ReadBindingPlan checks it against
 * the registry, then ResolveBinding finds the live component below a root object. Dump and
 * DumpTree go the other way, using each field's write function.
 */
#include "engine/data/fields.h"

#include <array>
#include <cstdio>

namespace engine {
namespace detail {
namespace {

struct NamedColor {
  std::string_view name;
  // Packed as 0xRRGGBBAA with red in the top byte: orange, 0xffa500ff, is red 255, green 165, blue
  // 0, alpha 255.
  std::uint32_t rgba;
};

// The colour names rich text and templates accept.
constexpr std::array<NamedColor, 24> kNamedColors = {{
    {"aqua", 0x00ffffff},      {"black", 0x000000ff},   {"blue", 0x0000ffff},     {"brown", 0xa52a2aff},
    {"clear", 0x00000000},     {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},
    {"gray", 0x808080ff},      {"green", 0x008000ff},   {"grey", 0x808080ff},     {"lightblue", 0xadd8e6ff},
    {"lime", 0x00ff00ff},      {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},
    {"olive", 0x808000ff},     {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},
    {"silver", 0xc0c0c0ff},    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
}};

// Gives 0 to 15, or -1 for a character that is no hex digit, so callers must test the sign before
// doing arithmetic with it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string JsonKind(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    // Reached for nlohmann's remaining kinds, binary and discarded values.
    default: return "an unusable value";
  }
}

bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double d = j.get<double>();
  // The range is tested as a double because converting a value beyond float's range is undefined
  // behaviour. 1e39, for instance, is refused, and `out` keeps its old value.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// The order of `keys` fixes which slot of `out` each value fills, and the first `min_count` of
// them are mandatory. Slots of absent optional parts are not written, so the caller must preset
// them: with keys x, y, z and a minimum of 2, [1, 2] leaves the third slot at the caller's
// default. On failure `out` may already be partly filled, which is why the codecs pass a local
// array and copy it only on success.
bool ReadFloats(const Json& j, std::initializer_list<const char*> keys, float* out, std::size_t min_count,
                std::string& error) {
  const std::size_t n = keys.size();
  if (j.is_array()) {
    if (j.size() < min_count || j.size() > n) {
      error = "expected " + std::to_string(min_count) + (min_count == n ? "" : " to " + std::to_string(n)) +
              " numbers, got " + std::to_string(j.size());
      return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!ToFloat(j[i], out[i])) {
        error = "element " + std::to_string(i) + " is not a number in range";
        return false;
      }
    }
    return true;
  }
  if (j.is_object()) {
    std::size_t i = 0;
    for (const char* key : keys) {
      const auto it = j.find(key);
      if (it != j.end()) {
        if (!ToFloat(*it, out[i])) {
          error = std::string("\"") + key + "\" is not a number in range";
          return false;
        }
      } else if (i < min_count) {
        error = std::string("\"") + key + "\" is missing";
        return false;
      }
      ++i;
    }
    // A second pass over the object's own keys catches misspelt or surplus parts, which the
    // look-ups above cannot notice.
    for (const auto& item : j.items()) {
      const std::string& key = item.key();
      if (std::find_if(keys.begin(), keys.end(), [&key](const char* k) { return key == k; }) == keys.end()) {
        error = "unknown part \"" + key + "\"";
        return false;
      }
    }
    return true;
  }
  error = "expected a list of numbers, got " + JsonKind(j);
  return false;
}

// Besides six and eight hex digits it takes the short forms of three and four, one digit per
// channel. `rgba` is written only on success.
bool ParseColor(std::string_view text, float rgba[4]) {
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8 && hex.size() != 3 && hex.size() != 4) return false;
    const bool short_form = hex.size() <= 4;
    const std::size_t channels = short_form ? hex.size() : hex.size() / 2;
    // Starts as opaque white so that alpha stays 1 when the text gives only three channels.
    float out[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < channels; ++i) {
      int value = 0;
      if (short_form) {
        const int d = HexDigit(hex[i]);
        if (d < 0) return false;
        // Multiplying by 17 repeats the digit, as 0x8 * 17 = 136 = 0x88. "#f80" therefore reads
        // the same as "#ff8800".
        value = d * 17;
      } else {
        const int hi = HexDigit(hex[2 * i]);
        const int lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        value = hi * 16 + lo;
      }
      out[i] = static_cast<float>(value) / 255.0f;
    }
    std::copy(out, out + 4, rgba);
    return true;
  }
  std::string lower(text);
  // The table's names are lower case, so lowering the text makes the match ignore case. The cast
  // to unsigned char is needed because std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& named : kNamedColors) {
    if (named.name == lower) {
      // Shifts of 24, 16, 8 and 0 take out red, green, blue and alpha in turn.
      for (int i = 0; i < 4; ++i) rgba[i] = static_cast<float>((named.rgba >> (24 - 8 * i)) & 0xff) / 255.0f;
      return true;
    }
  }
  return false;
}

std::string FormatColor(const float rgba[4]) {
  // Exactly fits '#', eight hex digits and the terminating zero; the clamp below keeps each
  // channel to two digits.
  char buf[10];
  int v[4];
  // Rounds to the nearest step instead of truncating: 0.5 * 255 = 127.5 becomes 128, printed as
  // 80.
  for (int i = 0; i < 4; ++i) v[i] = static_cast<int>(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255.0f));
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", v[0], v[1], v[2], v[3]);
  return buf;
}

Object* ResolvePath(Object& root, std::string_view path) {
  if (path.empty() || path == ".") return &root;
  return root.Find(path);
}

std::string RelativePath(const Object& root, const Object* object) {
  if (object == nullptr) return {};
  std::string path;
  // Climbs from the object towards the root, putting each name in front: "B" first, then "A/B".
  // The root's own name is left out, so the result suits ResolvePath on the same root.
  for (const Object* o = object; o != nullptr; o = o->Parent()) {
    if (o == &root) return path;
    path = path.empty() ? o->Name() : o->Name() + "/" + path;
  }
  // The climb ended without meeting `root`, so the object lies outside that tree.
  return object->Path();
}

// Reads through the same codecs as fields, so an argument obeys the same type and range rules.
// Each case assigns from a local of the exact type because the bound call later fetches that very
// alternative with std::get, which throws on any other. The empty context is enough, since these
// scalar codecs ignore it.
bool ToMethodArg(const Json& j, MethodArgKind kind, MethodArg& out, std::string& error) {
  FieldReadContext ctx;
  switch (kind) {
    case MethodArgKind::Int: {
      std::int32_t v = 0;
      if (!FieldCodec<std::int32_t>::Read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case MethodArgKind::Float: {
      float v = 0;
      if (!FieldCodec<float>::Read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case MethodArgKind::Bool: {
      bool v = false;
      if (!FieldCodec<bool>::Read(j, v, ctx, error)) return false;
      out = v;
      return true;
    }
    case MethodArgKind::String: {
      std::string v;
      if (!FieldCodec<std::string>::Read(j, v, ctx, error)) return false;
      out = std::move(v);
      return true;
    }
    case MethodArgKind::None: break;
  }
  error = "the method takes no argument";
  return false;
}

// Needs no object tree, so a wrong component, method or argument is reported even when values are
// only being checked. `out` may be partly filled on failure.
bool ReadBindingPlan(const Json& j, MethodArgKind event_arg, const FieldRegistry* registry, BindingPlan& out,
                     std::string& error) {
  if (!j.is_object()) {
    error = "a call is {\"target\": path, \"component\": type, \"method\": name}, got " + JsonKind(j);
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (key != "target" && key != "component" && key != "method" && key != "arg") {
      error = "unknown call part \"" + key + "\"";
      return false;
    }
  }
  // Copies one text part into `slot`. An absent optional part counts as success and leaves the
  // slot alone, so a call without "target" keeps an empty path, which ResolvePath takes as the
  // root itself.
  const auto text = [&](const char* key, std::string& slot, bool required) {
    const auto it = j.find(key);
    if (it == j.end()) {
      if (required) error = std::string("call has no \"") + key + "\"";
      return !required;
    }
    if (!it->is_string()) {
      error = std::string("call's \"") + key + "\" is not a text";
      return false;
    }
    slot = it->get<std::string>();
    return true;
  };
  if (!text("target", out.target, false) || !text("component", out.component, true) ||
      !text("method", out.method, true)) {
    return false;
  }
  if (registry == nullptr) {
    error = "no field registry to check the call";
    return false;
  }
  const TypeFields* type = registry->Find(out.component);
  if (type == nullptr) {
    error = "call names unknown component \"" + out.component + "\"";
    return false;
  }
  const MethodInfo* method = type->FindMethod(out.method);
  if (method == nullptr) {
    error = "component " + out.component + " has no method \"" + out.method + "\"";
    return false;
  }
  out.kind = method->arg;
  // The method had to be found first, because its declared kind decides how "arg" is read. An
  // "arg" for a method that takes none is refused by ToMethodArg.
  if (const auto it = j.find("arg"); it != j.end()) {
    if (!ToMethodArg(*it, method->arg, out.arg, error)) {
      error = out.component + "." + out.method + ": " + error;
      return false;
    }
    out.has_arg = true;
  } else if (method->arg != MethodArgKind::None) {
    // Without a constant the event's own value must serve, and the kinds have to match exactly: a
    // bool event cannot feed an int method, as no conversion happens between them.
    if (method->arg != event_arg) {
      error = out.component + "." + out.method + " needs an \"arg\"";
      return false;
    }
    out.pass_event_value = true;
  }
  return true;
}

// Runs once the tree exists. `target` and `call` are set only when every look-up has succeeded.
bool ResolveBinding(Object& root, const BindingPlan& plan, const FieldRegistry& registry, Ref<Component>& target,
                    std::function<void(Component&, const MethodArg&)>& call, std::string& error) {
  Object* object = ResolvePath(root, plan.target);
  if (object == nullptr) {
    error = "call target \"" + plan.target + "\" not found";
    return false;
  }
  Component* found = nullptr;
  // Stops at the first component whose type name matches, so an object with several of that type
  // is bound to the earliest in its list.
  for (std::size_t i = 0; i < object->ComponentCount() && found == nullptr; ++i) {
    Component* c = object->GetComponentAt(i);
    if (c != nullptr && plan.component == c->TypeName()) found = c;
  }
  if (found == nullptr) {
    error = "call target \"" + plan.target + "\" has no " + plan.component;
    return false;
  }
  // The plan holds names rather than pointers, so the method is looked up again in the registry as
  // it stands now.
  const TypeFields* type = registry.Find(plan.component);
  const MethodInfo* method = type ? type->FindMethod(plan.method) : nullptr;
  if (method == nullptr) {
    error = "component " + plan.component + " has no method \"" + plan.method + "\"";
    return false;
  }
  target = found;
  call = method->call;
  return true;
}

}  // namespace detail

// FieldList drops an earlier field of the same name when one is declared again, so at most one
// entry can match. The pointer refers into the vector and lasts only until that changes.
const FieldInfo* TypeFields::FindField(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const MethodInfo* TypeFields::FindMethod(std::string_view name) const {
  for (const auto& m : methods_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

const TypeFields* FieldRegistry::Find(std::string_view type_name) const {
  // The map's std::less<> comparator allows searching with a string_view without building a
  // std::string.
  const auto it = types_.find(type_name);
  return it == types_.end() ? nullptr : &it->second;
}

Json FieldRegistry::Dump(const Component& component) const {
  const TypeFields* type = Find(component.TypeName());
  // An unknown type gives JSON null, whereas a known type without fields gives an empty object;
  // DumpTree omits "fields" in both cases.
  if (type == nullptr) return nullptr;
  Json out = Json::object();
  for (const auto& f : type->Fields()) out[f.name] = f.write(component);
  return out;
}

Json FieldRegistry::DumpTree(const Object& root) const {
  Json out = Json::object();
  out["name"] = root.Name();
  out["active"] = root.ActiveSelf();
  out["layer"] = root.Layer();
  const Vec3 p = root.LocalPosition();
  const Vec3 s = root.LocalScale();
  out["position"] = Json::array({p.x, p.y, p.z});
  out["rotation"] = root.LocalRotation();
  out["scale"] = Json::array({s.x, s.y, s.z});
  Json components = Json::array();
  for (std::size_t i = 0; i < root.ComponentCount(); ++i) {
    const Component* c = root.GetComponentAt(i);
    if (c == nullptr) continue;
    Json entry = {{"type", c->TypeName()}, {"enabled", c->Enabled()}};
    const Json fields = Dump(*c);
    if (!fields.is_null() && !fields.empty()) entry["fields"] = fields;
    components.push_back(std::move(entry));
  }
  if (!components.empty()) out["components"] = std::move(components);
  Json children = Json::array();
  // Recurses once per child, so nesting in the output mirrors the object tree.
  for (const Object* child : root.Children()) children.push_back(DumpTree(*child));
  if (!children.empty()) out["children"] = std::move(children);
  return out;
}

// Stops at the first error without rolling back: fields read before it keep their new values.
bool FieldRegistry::Apply(Component& component, const Json& fields, std::string& error, Object* root) const {
  const TypeFields* type = Find(component.TypeName());
  if (type == nullptr) {
    error = std::string("unknown component ") + component.TypeName();
    return false;
  }
  if (!fields.is_object()) {
    error = "fields must be an object";
    return false;
  }
  std::vector<FieldReadContext::Deferred> deferred;
  // Giving the context a queue makes reference and event codecs store steps instead of only
  // checking, and the registry lets event codecs look up methods.
  FieldReadContext ctx{this, &deferred};
  for (const auto& [name, value] : fields.items()) {
    const FieldInfo* field = type->FindField(name);
    if (field == nullptr) {
      error = type->TypeName() + " has no field \"" + name + "\"";
      return false;
    }
    if (!field->read(component, value, ctx, error)) {
      error = type->TypeName() + "." + name + ": " + error;
      return false;
    }
  }
  Object* base = root != nullptr ? root : component.GetObject();
  // A base object matters only when something was queued, so plain values can be applied to a
  // component that has no object.
  if (!deferred.empty() && base == nullptr) {
    error = "references need an object to start from";
    return false;
  }
  // The steps hold pointers to the component's fields and list elements, so they must run here,
  // after all reads and while the component is alive.
  for (auto& step : deferred) {
    if (!step(*base, error)) return false;
  }
  return true;
}

}  // namespace engine
