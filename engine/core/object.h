#pragma once
// Scene objects: a named tree with a 2D transform (z kept), layer, sorting and components.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/vec.h"

namespace engine {

class Engine;
class Scene;

namespace detail {
/// 1 when the two vectors differ in any bit, else 0 (a cheap "was it moved" for the setters).
inline std::uint32_t Differ(Vec3 a, Vec3 b) {
  return ((std::bit_cast<std::uint32_t>(a.x) ^ std::bit_cast<std::uint32_t>(b.x)) |
          (std::bit_cast<std::uint32_t>(a.y) ^ std::bit_cast<std::uint32_t>(b.y)) |
          (std::bit_cast<std::uint32_t>(a.z) ^ std::bit_cast<std::uint32_t>(b.z))) != 0;
}

/// Answers "is this component a T" for a walk over many components. dynamic_cast climbs the
/// class graph and compares type names on every call; a walk meets few distinct types many
/// times, so the answer is kept per dynamic type (the type_info the component's vtable names,
/// which also follows a component through its construction and destruction). A small table of
/// slots by type address: a type that lands on a taken slot asks dynamic_cast again.
template <typename T>
class TypeTestMemo {
public:
  T* Cast(Component* component) {
    if (component == nullptr) return nullptr;
    const std::type_info* type = &typeid(*component);
    Entry& entry = entries_[(reinterpret_cast<std::uintptr_t>(type) / alignof(std::type_info)) % kSlots];
    if (entry.type != type) {
      T* cast = dynamic_cast<T*>(component);
      entry.type = type;
      entry.isT = cast != nullptr;
      return cast;
    }
    if (!entry.isT) return nullptr;
    // The same dynamic type was a T, so this component is one too: its T is the static cast
    // (Component is a unique base of it), or the full cast when Component is a virtual base.
    if constexpr (requires { static_cast<T*>(component); }) {
      return static_cast<T*>(component);
    } else {
      return dynamic_cast<T*>(component);
    }
  }

private:
  struct Entry {
    const std::type_info* type = nullptr;
    bool isT = false;
  };
  static constexpr std::size_t kSlots = 16;
  std::array<Entry, kSlots> entries_{};
};
}  // namespace detail

/// A scene object. Made by Engine::CreateObject, owned by its parent (or its scene when it is a
/// root), freed at the end of the frame in which Destroy was asked. Keep a Ref<Object> across
/// frames: it tells whether the object still exists.
/// Its first 64 bytes hold what the frame's movers read: the parent link, the local transform
/// with its moved mark, and the flags; an object starts a cache line, so they are one line.
class alignas(64) Object {
public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // --- identity -------------------------------------------------------------------------------
  /// Name of the object (paths are made of names).
  const std::string& Name() const { return name_; }
  /// Renames the object.
  void SetName(std::string name) { name_ = std::move(name); }
  /// The engine that made the object.
  Engine& GetEngine() const { return *engine_; }
  /// The scene the object's root belongs to.
  Scene* GetScene() const { return scene_; }
  /// Layer number (0..31), for queries and cameras.
  int Layer() const { return layer_; }
  /// Sets the layer number.
  void SetLayer(int layer) { layer_ = layer; }
  /// Drawing order within its sorting layer (higher draws later).
  int SortingOrder() const { return sortingOrder_; }
  /// Sets the drawing order.
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  /// Handle support (see Ref).
  const std::shared_ptr<detail::LifeToken>& GetLifeToken() const { return life_; }

  // --- activity -------------------------------------------------------------------------------
  /// The object's own active flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its parents (and its scene is loaded).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own flag; components below that become (in)active get OnEnable / OnDisable.
  void SetActive(bool active);

  // --- destruction ----------------------------------------------------------------------------
  /// Asks to destroy the object with its children at the end of this frame.
  void Destroy();
  /// True once Destroy was asked for this object or a parent.
  bool IsDestroying() const;
  /// Destroys all children, last to first, at the end of this frame.
  void DestroyChildren();

  // --- hierarchy ------------------------------------------------------------------------------
  /// Parent, or nullptr for a root.
  Object* Parent() const { return parent_; }
  /// Root of this object's tree.
  Object* Root();
  /// Moves under `parent` (nullptr: become a root of the same scene) as its last child.
  /// With worldPositionStays the world position, rotation and scale are kept; otherwise the
  /// local values are kept. Refused (with a warning) when `parent` is this object or below it.
  void SetParent(Object* parent, bool worldPositionStays = true);
  /// Number of direct children.
  std::size_t ChildCount() const { return children_.size(); }
  /// Direct child at `index` (nullptr when out of range).
  Object* GetChild(std::size_t index) const;
  /// Copy of the direct children, safe to walk while the tree changes.
  std::vector<Object*> Children() const;
  /// Index among the siblings (or among the scene's roots).
  int SiblingIndex() const;
  /// Moves to `index` among the siblings (clamped to the valid range).
  void SetSiblingIndex(int index);
  /// Moves to the first place among the siblings (drawn first).
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Moves to the last place among the siblings (drawn last).
  void SetAsLastSibling();
  /// First direct child with this name, inactive ones included.
  Object* FindChild(std::string_view name) const;
  /// Descendant by a path of names relative to this object ("Top/BtnStart"), inactive ones
  /// included. An empty path gives this object.
  Object* Find(std::string_view path);
  /// Path from the root ("Canvas/Top/BtnStart").
  std::string Path() const;
  /// True when this object is `other` or below it.
  bool IsChildOf(const Object* other) const;

  // --- transform ------------------------------------------------------------------------------
  /// Position relative to the parent.
  Vec3 LocalPosition() const { return localPosition_; }
  /// Sets the position relative to the parent.
  void SetLocalPosition(Vec3 position) {
    transformVersion_ += detail::Differ(position, localPosition_);
    localPosition_ = position;
  }
  /// Rotation about z relative to the parent, degrees, counter-clockwise.
  float LocalRotation() const { return localRotation_; }
  /// Sets the local rotation about z in degrees.
  void SetLocalRotation(float degrees) {
    transformVersion_ += std::bit_cast<std::uint32_t>(degrees) != std::bit_cast<std::uint32_t>(localRotation_);
    localRotation_ = degrees;
  }
  /// Scale relative to the parent; x = -1 mirrors a character to face the other way.
  Vec3 LocalScale() const { return localScale_; }
  /// Sets the local scale.
  void SetLocalScale(Vec3 scale) {
    transformVersion_ += detail::Differ(scale, localScale_);
    localScale_ = scale;
  }
  /// Moved mark: grows whenever the local position, rotation or scale takes another value (bit for
  /// bit: -0 written over 0 counts) or the object changes parent (writing the value it already has
  /// leaves it). While it stays the same
  /// the object has not moved relative to its parent, so a reader that copied the transform along
  /// with this count may skip reading it again.
  std::uint32_t TransformVersion() const { return transformVersion_; }
  /// World position.
  Vec3 Position() const;
  /// Moves the object to a world position.
  void SetPosition(Vec3 position);
  /// World rotation about z in degrees (sum of the chain's rotations).
  float Rotation() const;
  /// Sets the world rotation about z.
  void SetRotation(float degrees);
  /// World scale as the product of the chain's scales.
  Vec3 LossyScale() const;
  /// Moves by a world offset.
  void Translate(Vec3 offset) { SetPosition(Position() + offset); }
  /// A point in this object's space carried to world space.
  Vec3 TransformPoint(Vec3 local) const;
  /// A world point carried into this object's space.
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// A direction in this object's space carried to world space (rotation only).
  Vec3 TransformDirection(Vec3 local) const;
  /// World direction of the object's local +x.
  Vec3 Right() const { return TransformDirection({1.0f, 0.0f, 0.0f}); }
  /// World direction of the object's local +y (rotation 0 points up).
  Vec3 Up() const { return TransformDirection({0.0f, 1.0f, 0.0f}); }

  // --- components -----------------------------------------------------------------------------
  /// Adds a component made from `args`. On an active object Awake and OnEnable run now.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AddComponent(std::move(component));
    return raw;
  }
  /// Adds a component already made (a template or the registry made it).
  Component* AddComponent(std::unique_ptr<Component> component);
  /// Adds a component by registered type name; nullptr (with a warning) when unknown.
  Component* AddComponent(std::string_view typeName);
  /// First component of type T on this object (also one being destroyed this frame).
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  /// All components of type T on this object.
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  /// First component of type T on this object or below it, depth first. Inactive objects are
  /// skipped unless includeInactive.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    detail::TypeTestMemo<T> memo;
    return FirstInChildren<T>(includeInactive, memo);
  }
  /// All components of type T on this object and below it, depth first.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    detail::TypeTestMemo<T> memo;
    CollectInChildren<T>(out, includeInactive, memo);
    return out;
  }
  /// First component of type T on this object or a parent.
  template <typename T>
  T* GetComponentInParent() const {
    for (const Object* o = this; o != nullptr; o = o->parent_) {
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  /// Number of components.
  std::size_t ComponentCount() const { return components_.size(); }
  /// Changes whenever a component is added to or removed from this object (lets callers keep
  /// a component they looked up).
  std::uint32_t ComponentListVersion() const { return componentListVersion_; }
  /// Component at `index` (nullptr when out of range).
  Component* GetComponentAt(std::size_t index) const {
    return index < components_.size() ? components_[index].get() : nullptr;
  }

private:
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class Component;
  friend class TweenManager;

  Object(Engine& engine, std::string name);

  template <typename T>
  T* FirstInChildren(bool includeInactive, detail::TypeTestMemo<T>& memo) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    for (const auto& c : components_) {
      if (T* t = memo.Cast(c.get())) return t;
    }
    for (const auto& child : children_) {
      if (T* t = child->template FirstInChildren<T>(includeInactive, memo)) return t;
    }
    return nullptr;
  }
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, detail::TypeTestMemo<T>& memo) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (T* t = memo.Cast(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->template CollectInChildren<T>(out, includeInactive, memo);
  }

  /// The list this object sits in: the parent's children or the scene's roots.
  std::vector<std::unique_ptr<Object>>& SiblingList() const;
  /// Takes this object out of its sibling list and hands back ownership.
  std::unique_ptr<Object> Detach();
  /// Recomputes activeInHierarchy below, running hooks in order.
  void RefreshActive(bool parentActive);
  void SetSceneRecursive(Scene* scene);
  /// 2x2 linear part and translation of the local-to-world mapping in x and y.
  struct Affine {
    float a = 1, b = 0, c = 0, d = 1;  // x' = a x + b y + tx ; y' = c x + d y + ty
    float tx = 0, ty = 0;
    float zs = 1, tz = 0;  // z' = zs z + tz
  };
  Affine LocalToWorld() const;

  // First 64 bytes: what moving, turning, scaling and the walk up the tree read.
  Object* parent_ = nullptr;
  Vec3 localPosition_{};
  float localRotation_ = 0.0f;
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  std::uint32_t transformVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool dying_ = false;  // hooks of its destruction are running; never active again
  int layer_ = 0;
  int sortingOrder_ = 0;
  std::uint32_t componentListVersion_ = 0;
  Engine* engine_;
  // Second line: what the walks down the tree (activity, finding components) read.
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Scene* scene_ = nullptr;
  std::uint32_t tweenCount_ = 0;  // tweens made for it not yet dropped by the tween manager
  // The rest.
  std::string name_;
  std::shared_ptr<detail::LifeToken> life_ = std::make_shared<detail::LifeToken>();
};

template <typename T>
T* Component::GetComponent() const {
  return object_ != nullptr ? object_->GetComponent<T>() : nullptr;
}

}  // namespace engine
