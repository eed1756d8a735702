#pragma once
// Tuning fields of components, declared once per type so that templates, tests and dumps share
// one list:
//
//   class Spawner : public engine::Component {
//     BUNKER_COMPONENT(Spawner)
//   public:
//     float interval = 1.0f;
//     std::vector<engine::Object*> points;
//     engine::Event<> onSpawn;
//     void OnClick_Spawn(int count);
//     static void DescribeFields(auto& f) {
//       f.Field("interval", &Spawner::interval);
//       f.Field("points", &Spawner::points);       // object references by path
//       f.Field("onSpawn", &Spawner::onSpawn);     // calls bound by the template
//       f.Method("OnClick_Spawn", &Spawner::OnClick_Spawn);
//     }
//   };
//
// A derived component calls its base's DescribeFields first. Supported members: integers,
// floats, bool, text, enums (by number, or by name with a name table), vectors (x, y[, z[, w]]),
// colours (r, g, b, a: "#RRGGBB[AA]" or a list), object references (Object*, Ref<Object>,
// component pointers and Refs: a path below the template's root), lists, dictionaries (text or
// integer keys), events, and any type with `static bool FromJson(const nlohmann::json&, T&,
// std::string& error)` and `nlohmann::json ToJson() const` (curves, sound tables).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/data/event.h"

namespace engine {

class FieldRegistry;
using Json = nlohmann::json;

/// A constant argument or an event's value passed to a bound method.
using MethodArg = std::variant<std::monostate, std::int32_t, float, bool, std::string>;

/// Argument kinds of methods that templates may bind.
enum class MethodArgKind : std::int32_t { None = 0, Int = 1, Float = 2, Bool = 3, String = 4 };

/// State of one template read: where the values go, for messages, and the work left until the
/// whole tree exists (object references, event bindings).
struct FieldReadContext {
  /// A step run once every object of the tree exists; false with `error` set when it fails.
  using Deferred = std::function<bool(Object& root, std::string& error)>;

  const FieldRegistry* registry = nullptr;  ///< for method look-ups of events
  std::vector<Deferred>* deferred = nullptr;  ///< nullptr while only checking the values
};

/// Reads and writes one member type. Specialised below; other libraries may add their own.
template <typename T>
struct FieldCodec;

/// Types with a codec.
template <typename T>
concept FieldType = requires(const Json& j, T& v, const T& cv, FieldReadContext& ctx, std::string& e) {
  { FieldCodec<T>::Read(j, v, ctx, e) } -> std::same_as<bool>;
  { FieldCodec<T>::Write(cv) } -> std::same_as<Json>;
  { FieldCodec<T>::kKind } -> std::convertible_to<std::string_view>;
};

namespace detail {
template <typename T>
concept Vec2Like = requires(T v) {
  { v.x } -> std::convertible_to<float>;
  { v.y } -> std::convertible_to<float>;
} && !requires(T v) { v.z; } && !requires(T v) { v.width; } && !std::is_arithmetic_v<T>;
template <typename T>
concept Vec3Like = requires(T v) {
  { v.x } -> std::convertible_to<float>;
  { v.y } -> std::convertible_to<float>;
  { v.z } -> std::convertible_to<float>;
} && !requires(T v) { v.w; };
template <typename T>
concept Vec4Like = requires(T v) {
  { v.x } -> std::convertible_to<float>;
  { v.w } -> std::convertible_to<float>;
  { v.z } -> std::convertible_to<float>;
  { v.y } -> std::convertible_to<float>;
};
template <typename T>
concept ColorLike = requires(T v) {
  { v.r } -> std::convertible_to<float>;
  { v.g } -> std::convertible_to<float>;
  { v.b } -> std::convertible_to<float>;
  { v.a } -> std::convertible_to<float>;
};
template <typename T>
concept CustomJson = requires(const Json& j, T& v, const T& cv, std::string& e) {
  { T::FromJson(j, v, e) } -> std::same_as<bool>;
  { cv.ToJson() } -> std::same_as<Json>;
};
template <typename T>
concept MapLike = requires(T m) {
  typename T::key_type;
  typename T::mapped_type;
  m.clear();
  m.emplace(std::declval<typename T::key_type>(), std::declval<typename T::mapped_type>());
};
template <typename T>
concept ComponentType = std::is_base_of_v<Component, T>;

/// Reads up to `n` floats from a list or an object with the given keys.
bool ReadFloats(const Json& j, std::initializer_list<const char*> keys, float* out, std::size_t min_count,
                std::string& error);
/// A JSON number as a float; false when it is no number or beyond the float range.
bool ToFloat(const Json& j, float& out);
/// Parses "#RRGGBB", "#RRGGBBAA" (hex) or a named colour ("red", "white", ...).
bool ParseColor(std::string_view text, float rgba[4]);
/// "#RRGGBBAA" of the channels limited to 0..1.
std::string FormatColor(const float rgba[4]);
/// The object at `path` below `root` ("" is the root itself).
Object* ResolvePath(Object& root, std::string_view path);
/// Path of `object` below `root` for dumps ("" when it is the root, the full path when outside).
std::string RelativePath(const Object& root, const Object* object);
/// A JSON value as a bound method's argument of the given kind.
bool ToMethodArg(const Json& j, MethodArgKind kind, MethodArg& out, std::string& error);
/// Describes a JSON value's kind for messages.
std::string JsonKind(const Json& j);
}  // namespace detail

template <>
struct FieldCodec<bool> {
  static constexpr std::string_view kKind = "bool";
  static bool Read(const Json& j, bool& v, FieldReadContext&, std::string& e) {
    if (j.is_boolean()) {
      v = j.get<bool>();
      return true;
    }
    if (j.is_number_integer() && (j.get<std::int64_t>() == 0 || j.get<std::int64_t>() == 1)) {
      v = j.get<std::int64_t>() == 1;
      return true;
    }
    e = "expected true or false, got " + detail::JsonKind(j);
    return false;
  }
  static Json Write(const bool& v) { return v; }
};

template <typename T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "int";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) {
    if (!j.is_number_integer()) {
      e = "expected an integer, got " + detail::JsonKind(j);
      return false;
    }
    if (j.is_number_unsigned()) {
      const auto u = j.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        e = "integer out of range";
        return false;
      }
      v = static_cast<T>(u);
      return true;
    }
    const auto s = j.get<std::int64_t>();
    if (!std::in_range<T>(s)) {
      e = "integer out of range";
      return false;
    }
    v = static_cast<T>(s);
    return true;
  }
  static Json Write(const T& v) { return v; }
};

template <std::floating_point T>
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "float";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) {
    if (!j.is_number()) {
      e = "expected a number, got " + detail::JsonKind(j);
      return false;
    }
    const double d = j.get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
      e = "number out of range";
      return false;
    }
    v = static_cast<T>(d);
    return true;
  }
  static Json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static constexpr std::string_view kKind = "string";
  static bool Read(const Json& j, std::string& v, FieldReadContext&, std::string& e) {
    if (!j.is_string()) {
      e = "expected a text, got " + detail::JsonKind(j);
      return false;
    }
    v = j.get<std::string>();
    return true;
  }
  static Json Write(const std::string& v) { return v; }
};

/// Enums without a name table are read by number.
template <typename T>
  requires std::is_enum_v<T>
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "enum";
  static bool Read(const Json& j, T& v, FieldReadContext& ctx, std::string& e) {
    std::underlying_type_t<T> raw{};
    if (!FieldCodec<std::underlying_type_t<T>>::Read(j, raw, ctx, e)) return false;
    v = static_cast<T>(raw);
    return true;
  }
  static Json Write(const T& v) { return static_cast<std::underlying_type_t<T>>(v); }
};

template <detail::Vec2Like T>
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "vector";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) {
    float f[2] = {0, 0};
    if (!detail::ReadFloats(j, {"x", "y"}, f, 2, e)) return false;
    v.x = f[0];
    v.y = f[1];
    return true;
  }
  static Json Write(const T& v) { return Json::array({v.x, v.y}); }
};

template <detail::Vec3Like T>
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "vector";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) {
    float f[3] = {0, 0, 0};
    if (!detail::ReadFloats(j, {"x", "y", "z"}, f, 2, e)) return false;
    v.x = f[0];
    v.y = f[1];
    v.z = f[2];
    return true;
  }
  static Json Write(const T& v) { return Json::array({v.x, v.y, v.z}); }
};

template <detail::Vec4Like T>
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "vector";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) {
    float f[4] = {0, 0, 0, 0};
    if (!detail::ReadFloats(j, {"x", "y", "z", "w"}, f, 4, e)) return false;
    v.x = f[0];
    v.y = f[1];
    v.z = f[2];
    v.w = f[3];
    return true;
  }
  static Json Write(const T& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <detail::ColorLike T>
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "colour";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) {
    float f[4] = {1, 1, 1, 1};
    if (j.is_string()) {
      if (!detail::ParseColor(j.get<std::string>(), f)) {
        e = "not a colour: \"" + j.get<std::string>() + "\"";
        return false;
      }
    } else if (!detail::ReadFloats(j, {"r", "g", "b", "a"}, f, 3, e)) {
      return false;
    }
    v.r = f[0];
    v.g = f[1];
    v.b = f[2];
    v.a = f[3];
    return true;
  }
  static Json Write(const T& v) {
    const float f[4] = {v.r, v.g, v.b, v.a};
    return detail::FormatColor(f);
  }
};

template <detail::CustomJson T>
  requires(!detail::Vec2Like<T> && !detail::Vec3Like<T> && !detail::Vec4Like<T> && !detail::ColorLike<T>)
struct FieldCodec<T> {
  static constexpr std::string_view kKind = "custom";
  static bool Read(const Json& j, T& v, FieldReadContext&, std::string& e) { return T::FromJson(j, v, e); }
  static Json Write(const T& v) { return v.ToJson(); }
};

namespace detail {
/// Reads a reference: a path text (or null) resolved once the tree exists.
template <typename Target, typename Store>
bool ReadReference(const Json& j, Store& slot, FieldReadContext& ctx, std::string& e) {
  if (j.is_null()) {
    slot = Store{};
    return true;
  }
  if (!j.is_string()) {
    e = "expected an object path, got " + JsonKind(j);
    return false;
  }
  if (ctx.deferred == nullptr) return true;
  Store* target = &slot;
  ctx.deferred->push_back([target, path = j.get<std::string>()](Object& root, std::string& error) {
    Object* object = ResolvePath(root, path);
    if (object == nullptr) {
      error = "no object at path \"" + path + "\"";
      return false;
    }
    if constexpr (std::is_same_v<Target, Object>) {
      *target = object;
    } else {
      Target* component = object->GetComponent<Target>();
      if (component == nullptr) {
        error = "object \"" + path + "\" has no " + std::string(Target::kTypeName);
        return false;
      }
      *target = component;
    }
    return true;
  });
  return true;
}

template <typename Target>
Json WriteReference(const Target* target) {
  if (target == nullptr) return nullptr;
  if constexpr (std::is_same_v<Target, Object>) {
    return target->Path();
  } else {
    return target->GetObject() ? Json(target->GetObject()->Path()) : Json(nullptr);
  }
}
}  // namespace detail

template <>
struct FieldCodec<Object*> {
  static constexpr std::string_view kKind = "reference";
  static bool Read(const Json& j, Object*& v, FieldReadContext& ctx, std::string& e) {
    return detail::ReadReference<Object>(j, v, ctx, e);
  }
  static Json Write(Object* const& v) { return detail::WriteReference<Object>(v); }
};

template <typename C>
  requires detail::ComponentType<C>
struct FieldCodec<C*> {
  static constexpr std::string_view kKind = "reference";
  static bool Read(const Json& j, C*& v, FieldReadContext& ctx, std::string& e) {
    return detail::ReadReference<C>(j, v, ctx, e);
  }
  static Json Write(C* const& v) { return detail::WriteReference<C>(v); }
};

template <typename T>
  requires(std::is_same_v<T, Object> || detail::ComponentType<T>)
struct FieldCodec<Ref<T>> {
  static constexpr std::string_view kKind = "reference";
  static bool Read(const Json& j, Ref<T>& v, FieldReadContext& ctx, std::string& e) {
    return detail::ReadReference<T>(j, v, ctx, e);
  }
  static Json Write(const Ref<T>& v) { return detail::WriteReference<T>(v.Get()); }
};

template <FieldType T>
struct FieldCodec<std::vector<T>> {
  static constexpr std::string_view kKind = "list";
  static bool Read(const Json& j, std::vector<T>& v, FieldReadContext& ctx, std::string& e) {
    if (!j.is_array()) {
      e = "expected a list, got " + detail::JsonKind(j);
      return false;
    }
    // Sized first: deferred references point into the elements, which must not move.
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(j[i], v[i], ctx, e)) {
        e = "[" + std::to_string(i) + "]: " + e;
        return false;
      }
    }
    return true;
  }
  static Json Write(const std::vector<T>& v) {
    Json out = Json::array();
    for (const auto& item : v) out.push_back(FieldCodec<T>::Write(item));
    return out;
  }
};

/// Dictionaries (std::map, std::unordered_map and classes derived from them): a JSON object
/// whose keys are the texts or numbers of the keys.
template <detail::MapLike M>
  requires(FieldType<typename M::mapped_type> &&
           (std::is_same_v<typename M::key_type, std::string> || std::is_integral_v<typename M::key_type> ||
            std::is_enum_v<typename M::key_type>))
struct FieldCodec<M> {
  static constexpr std::string_view kKind = "dictionary";
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  static bool Read(const Json& j, M& m, FieldReadContext& ctx, std::string& e) {
    if (!j.is_object()) {
      e = "expected a dictionary, got " + detail::JsonKind(j);
      return false;
    }
    m.clear();
    for (const auto& [key_text, value] : j.items()) {
      K key{};
      if constexpr (std::is_same_v<K, std::string>) {
        key = key_text;
      } else {
        long long n = 0;
        std::size_t used = 0;
        try {
          n = std::stoll(key_text, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used != key_text.size() || key_text.empty()) {
          e = "dictionary key \"" + key_text + "\" is not a number";
          return false;
        }
        key = static_cast<K>(n);
      }
      // Node-based maps keep the element in place, so deferred references stay valid.
      auto [it, inserted] = m.emplace(key, V{});
      if (!inserted) {
        e = "dictionary key \"" + key_text + "\" appears twice";
        return false;
      }
      if (!FieldCodec<V>::Read(value, it->second, ctx, e)) {
        e = "[\"" + key_text + "\"]: " + e;
        return false;
      }
    }
    return true;
  }
  static Json Write(const M& m) {
    Json out = Json::object();
    for (const auto& [key, value] : m) {
      if constexpr (std::is_same_v<K, std::string>) {
        out[key] = FieldCodec<V>::Write(value);
      } else {
        out[std::to_string(static_cast<long long>(key))] = FieldCodec<V>::Write(value);
      }
    }
    return out;
  }
};

/// Kind of an event argument for binding: the event's first argument, when it has one.
template <typename... Args>
constexpr MethodArgKind EventArgKind() {
  if constexpr (sizeof...(Args) != 1) {
    return MethodArgKind::None;
  } else {
    using A = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
    if constexpr (std::is_same_v<A, bool>) return MethodArgKind::Bool;
    else if constexpr (std::is_integral_v<A>) return MethodArgKind::Int;
    else if constexpr (std::is_floating_point_v<A>) return MethodArgKind::Float;
    else if constexpr (std::is_convertible_v<A, std::string>) return MethodArgKind::String;
    else return MethodArgKind::None;
  }
}

namespace detail {
/// One bound call read from a template: {"target": path, "component": type, "method": name,
/// "arg": constant}. Checks the call against the registry; the target is found later.
struct BindingPlan {
  std::string target;
  std::string component;
  std::string method;
  bool has_arg = false;
  MethodArg arg;
  MethodArgKind kind = MethodArgKind::None;
  bool pass_event_value = false;
};
bool ReadBindingPlan(const Json& j, MethodArgKind event_arg, const FieldRegistry* registry, BindingPlan& out,
                     std::string& error);
/// Finds the target component and the method's call; false with `error` when missing.
bool ResolveBinding(Object& root, const BindingPlan& plan, const FieldRegistry& registry, Ref<Component>& target,
                    std::function<void(Component&, const MethodArg&)>& call, std::string& error);

template <typename A>
MethodArg EventValue(const A& value) {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return MethodArg(value);
  else if constexpr (std::is_integral_v<D>) return MethodArg(static_cast<std::int32_t>(value));
  else if constexpr (std::is_floating_point_v<D>) return MethodArg(static_cast<float>(value));
  else return MethodArg(std::string(value));
}
}  // namespace detail

/// Events: a list of bound calls. A call with "arg" passes that constant; a call without one
/// passes the event's own value (a toggle's state, a slider's value) to a method that takes it.
template <typename... Args>
struct FieldCodec<Event<Args...>> {
  static constexpr std::string_view kKind = "event";
  static bool Read(const Json& j, Event<Args...>& v, FieldReadContext& ctx, std::string& e) {
    if (!j.is_array()) {
      e = "expected a list of calls, got " + detail::JsonKind(j);
      return false;
    }
    v.ClearPersistent();
    for (std::size_t i = 0; i < j.size(); ++i) {
      detail::BindingPlan plan;
      if (!detail::ReadBindingPlan(j[i], EventArgKind<Args...>(), ctx.registry, plan, e)) {
        e = "[" + std::to_string(i) + "]: " + e;
        return false;
      }
      if (ctx.deferred == nullptr) continue;
      Event<Args...>* event = &v;
      const FieldRegistry* registry = ctx.registry;
      ctx.deferred->push_back([event, plan, registry](Object& root, std::string& error) {
        Ref<Component> target;
        std::function<void(Component&, const MethodArg&)> call;
        if (!detail::ResolveBinding(root, plan, *registry, target, call, error)) return false;
        const bool pass_value = plan.pass_event_value;
        const MethodArg constant = plan.arg;
        event->AddPersistent(
            [target, call, pass_value, constant](Args... args) {
              Component* c = target.Get();
              if (c == nullptr || c->IsDestroying()) return;
              if constexpr (EventArgKind<Args...>() != MethodArgKind::None) {
                if (pass_value) {
                  (call(*c, detail::EventValue(args)), ...);
                  return;
                }
              } else {
                (void)pass_value;
              }
              call(*c, constant);
            },
            plan.component + "." + plan.method);
        return true;
      });
    }
    return true;
  }
  static Json Write(const Event<Args...>& v) {
    Json out = Json::array();
    for (const auto& d : v.PersistentDescriptions()) out.push_back(d);
    return out;
  }
};

/// One name of an enum's name table.
template <typename E>
struct EnumName {
  std::string_view name;  ///< the name as templates write it
  E value;                ///< its value
};

/// A tuning field of a component type.
struct FieldInfo {
  std::string name;   ///< name used by templates
  std::string kind;   ///< "int", "float", "bool", "string", "enum", "vector", "colour", "reference", ...
  /// Reads a template value into the field of a component of the owning type.
  std::function<bool(Component&, const Json&, FieldReadContext&, std::string&)> read;
  /// The field's value for dumps.
  std::function<Json(const Component&)> write;
};

/// A method templates may bind to events (button clicks and the like).
struct MethodInfo {
  std::string name;                   ///< "OnClick_Battle"
  MethodArgKind arg = MethodArgKind::None;  ///< what it takes
  std::function<void(Component&, const MethodArg&)> call;  ///< calls it on a component of the type
};

/// Fields and methods of one component type.
class TypeFields {
public:
  /// The component type name.
  const std::string& TypeName() const { return type_; }
  /// All fields in declaration order.
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  /// All bindable methods.
  const std::vector<MethodInfo>& Methods() const { return methods_; }
  /// The field called `name`, or nullptr.
  const FieldInfo* FindField(std::string_view name) const;
  /// The method called `name`, or nullptr.
  const MethodInfo* FindMethod(std::string_view name) const;

private:
  template <typename T>
  friend class FieldList;
  friend class FieldRegistry;
  std::string type_;
  std::vector<FieldInfo> fields_;
  std::vector<MethodInfo> methods_;
};

/// What a component's DescribeFields receives: declares fields and methods of T (and of its
/// bases, whose members T inherits).
template <typename T>
class FieldList {
public:
  explicit FieldList(TypeFields& out) : out_(out) {}

  /// Declares the field `name` stored in `member`.
  template <typename C, typename M>
    requires(std::is_base_of_v<C, T> && FieldType<M>)
  void Field(std::string name, M C::*member) {
    FieldInfo info;
    info.name = std::move(name);
    info.kind = std::string(FieldCodec<M>::kKind);
    info.read = [member](Component& c, const Json& j, FieldReadContext& ctx, std::string& e) {
      return FieldCodec<M>::Read(j, static_cast<T&>(c).*member, ctx, e);
    };
    info.write = [member](const Component& c) { return FieldCodec<M>::Write(static_cast<const T&>(c).*member); };
    Add(std::move(info));
  }

  /// Declares an enum field read by name (any letter case) or by number.
  template <typename C, typename E, std::size_t N>
    requires(std::is_base_of_v<C, T> && std::is_enum_v<E>)
  void Field(std::string name, E C::*member, const EnumName<E> (&names)[N]) {
    std::vector<EnumName<E>> table(std::begin(names), std::end(names));
    FieldInfo info;
    info.name = std::move(name);
    info.kind = "enum";
    info.read = [member, table](Component& c, const Json& j, FieldReadContext& ctx, std::string& e) {
      E& slot = static_cast<T&>(c).*member;
      if (j.is_string()) {
        const std::string text = j.get<std::string>();
        for (const auto& n : table) {
          if (std::equal(n.name.begin(), n.name.end(), text.begin(), text.end(),
                         [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
            slot = n.value;
            return true;
          }
        }
        e = "unknown name \"" + text + "\"";
        return false;
      }
      return FieldCodec<E>::Read(j, slot, ctx, e);
    };
    info.write = [member, table](const Component& c) -> Json {
      const E value = static_cast<const T&>(c).*member;
      for (const auto& n : table) {
        if (n.value == value) return std::string(n.name);
      }
      return static_cast<std::underlying_type_t<E>>(value);
    };
    Add(std::move(info));
  }

  /// Declares a method without arguments that templates may bind.
  template <typename C>
    requires std::is_base_of_v<C, T>
  void Method(std::string name, void (C::*method)()) {
    AddMethod(std::move(name), MethodArgKind::None,
              [method](Component& c, const MethodArg&) { (static_cast<T&>(c).*method)(); });
  }
  /// Declares a method with one argument (int, float, bool or text).
  template <typename C, typename A>
    requires std::is_base_of_v<C, T>
  void Method(std::string name, void (C::*method)(A)) {
    using D = std::remove_cvref_t<A>;
    constexpr MethodArgKind kind = std::is_same_v<D, bool>            ? MethodArgKind::Bool
                                   : std::is_integral_v<D>             ? MethodArgKind::Int
                                   : std::is_floating_point_v<D>       ? MethodArgKind::Float
                                   : std::is_same_v<D, std::string>    ? MethodArgKind::String
                                                                       : MethodArgKind::None;
    static_assert(kind != MethodArgKind::None, "bindable methods take int, float, bool or text");
    AddMethod(std::move(name), kind, [method](Component& c, const MethodArg& arg) {
      if constexpr (kind == MethodArgKind::Bool) (static_cast<T&>(c).*method)(std::get<bool>(arg));
      else if constexpr (kind == MethodArgKind::Int) (static_cast<T&>(c).*method)(static_cast<D>(std::get<std::int32_t>(arg)));
      else if constexpr (kind == MethodArgKind::Float) (static_cast<T&>(c).*method)(static_cast<D>(std::get<float>(arg)));
      else (static_cast<T&>(c).*method)(std::get<std::string>(arg));
    });
  }

private:
  void Add(FieldInfo info) {
    // A derived type may declare a field again to change how it reads; the last one wins.
    std::erase_if(out_.fields_, [&](const FieldInfo& f) { return f.name == info.name; });
    out_.fields_.push_back(std::move(info));
  }
  void AddMethod(std::string name, MethodArgKind kind, std::function<void(Component&, const MethodArg&)> call) {
    std::erase_if(out_.methods_, [&](const MethodInfo& m) { return m.name == name; });
    out_.methods_.push_back({std::move(name), kind, std::move(call)});
  }
  TypeFields& out_;
};

/// Types with a field list.
template <typename T>
concept DescribesFields = requires(FieldList<T>& f) { T::DescribeFields(f); };

/// The field lists of every registered component type.
class FieldRegistry {
public:
  /// Records the fields of T under T::kTypeName (none when T declares no DescribeFields).
  template <typename T>
  const TypeFields& Add() {
    TypeFields fields;
    fields.type_ = T::kTypeName;
    if constexpr (DescribesFields<T>) {
      FieldList<T> list(fields);
      T::DescribeFields(list);
    }
    auto& slot = types_[fields.type_];
    slot = std::move(fields);
    return slot;
  }
  /// Fields of the type, or nullptr when the type is unknown here.
  const TypeFields* Find(std::string_view type_name) const;
  /// Every field's value of a live component, {"field": value}; null when its type is unknown.
  Json Dump(const Component& component) const;
  /// An object tree in the template layout (name, active, transform, components with their
  /// fields, children), for inspector-like dumps and tests.
  Json DumpTree(const Object& root) const;
  /// Sets fields of a live component from {"field": value}; references are resolved below
  /// `root` (nullptr: below the component's own object). False with a message naming the field.
  bool Apply(Component& component, const Json& fields, std::string& error, Object* root = nullptr) const;

private:
  std::map<std::string, TypeFields, std::less<>> types_;
};

}  // namespace engine
