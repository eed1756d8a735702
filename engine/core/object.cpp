/*
 * Keeps the tree of objects: who owns whom, which objects count as active, and where each one
 * stands in the world. Each object sits in exactly one owning list, its parent's children or its
 * scene's roots, and the sibling and reparenting calls all work on whichever list SiblingList
 * picks. Only local position, rotation and scale are stored; world values are worked out on demand
 * by walking up the parents. Activity runs the other way: a change on one object is passed down to
 * its components and children by RefreshActive, which may call hooks that change the tree during
 * the walk.
 */
#include "engine/core/object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/tween.h"

namespace engine {
namespace {
// Sine and cosine of an angle in degrees, exact at multiples of 90 so that quarter turns
// keep positions whole.
void SinCosDegrees(float degrees, float& s, float& c) {
  // Nearly every object is unturned, and world positions ask every ancestor: no fmod for those.
  if (degrees == 0.0f) {
    s = 0.0f;
    c = 1.0f;
    return;
  }
  // Within a full turn either way fmod gives the angle back as it is: no library call for those.
  const double reduced = std::fabs(degrees) < 360.0f ? static_cast<double>(degrees)
                                                      : std::fmod(static_cast<double>(degrees), 360.0);
  const double turns = reduced / 90.0;
  // Whole quarter turns come from the tables: 450 reduces to 90, one turn, giving sine 1 and
  // cosine 0. For -90, turns is -1 and q becomes 3, giving sine -1 and cosine 0.
  if (turns == std::floor(turns)) {
    static constexpr float kSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};
    static constexpr float kCos[4] = {1.0f, 0.0f, -1.0f, 0.0f};
    int q = static_cast<int>(turns) % 4;
    if (q < 0) q += 4;
    s = kSin[q];
    c = kCos[q];
    return;
  }
  const double radians = reduced * 3.14159265358979323846 / 180.0;
  s = static_cast<float>(std::sin(radians));
  c = static_cast<float>(std::cos(radians));
}

float SafeDivide(float value, float by, float fallback) {
  return std::fabs(by) > 1e-12f ? value / by : fallback;
}
}  // namespace

// Keeps a bare pointer to the engine, which must outlive the object because the destructor goes
// back to it.
Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Object::~Object() {
  // Cleared first, so that code reached from the component destructors below already finds the
  // object marked as gone.
  life_->alive = false;
  if (tweenCount_ > 0 && engine_->tweens_ != nullptr) engine_->tweens_->ForgetTarget(this);
  // Components go before the children, so that a component's destructor still sees its tree.
  components_.clear();
  children_.clear();
}

// --- activity -----------------------------------------------------------------------------------

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Kept even when an ancestor is off: the object then stays inactive, and comes on when that
  // ancestor's refresh walks down to it.
  activeSelf_ = active;
  RefreshActive(parent_ != nullptr ? parent_->activeInHierarchy_ : true);
}

void Object::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !dying_;
  // Stopping here leaves out the whole subtree, which is right because the children depend only on
  // this result and their own flags.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();
  // Most objects switched on and off (pooled shots and their colliders) have no children: no copy.
  if (children_.empty()) return;
  // The children as they are now (hooks may add, move or reorder children while we walk); a few
  // are copied aside on the stack, more into a list of their own.
  constexpr std::size_t kFewChildren = 8;
  // Fixed before the walk. The copies are bare pointers, so no child may be freed until the loop
  // ends; Engine::Destroy waits for the end of the frame.
  const std::size_t count = children_.size();
  Object* few[kFewChildren];
  std::vector<Object*> many;
  Object* const* copy = few;
  if (count <= kFewChildren) {
    for (std::size_t i = 0; i < count; ++i) few[i] = children_[i].get();
  } else {
    many = Children();
    copy = many.data();
  }
  for (std::size_t i = 0; i < count; ++i) {
    Object* child = copy[i];
    // A child moved away by a hook was already refreshed by SetParent under its new parent. The
    // member is passed rather than `now`, because a hook may have switched this object again in
    // the meantime.
    if (child->parent_ == this) child->RefreshActive(activeInHierarchy_);
  }
}

// --- destruction --------------------------------------------------------------------------------

void Object::Destroy() { engine_->Destroy(this); }

// A mark on any ancestor counts too, as children are destroyed with their parent.
bool Object::IsDestroying() const {
  for (const Object* o = this; o != nullptr; o = o->parent_) {
    if (o->destroying_) return true;
  }
  return false;
}

void Object::DestroyChildren() {
  for (std::size_t i = children_.size(); i-- > 0;) engine_->Destroy(children_[i].get());
}

// --- hierarchy ----------------------------------------------------------------------------------

Object* Object::Root() {
  Object* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o;
}

// The answer follows parent_ and scene_, so it must be asked for before either changes. A root
// needs a scene.
std::vector<std::unique_ptr<Object>>& Object::SiblingList() const {
  return parent_ != nullptr ? parent_->children_ : scene_->roots_;
}

// Hands ownership to the caller, who must store it or the object is freed. The object has to be in
// its list, and parent_ is left for the caller to update.
std::unique_ptr<Object> Object::Detach() {
  auto& list = SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [this](const std::unique_ptr<Object>& o) { return o.get() == this; });
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  return self;
}

void Object::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

// An object counts as its own child here, which lets SetParent refuse both itself and its
// descendants with one test.
bool Object::IsChildOf(const Object* other) const {
  for (const Object* o = this; o != nullptr; o = o->parent_) {
    if (o == other) return true;
  }
  return false;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && (parent->IsChildOf(this) || parent->engine_ != engine_)) {
    Log::Warn("[Object] '{}' cannot be put under '{}'", Path(), parent->Path());
    return;
  }
  // Read before detaching, since all three are computed through the old parent.
  const Vec3 worldPosition = Position();
  const float worldRotation = Rotation();
  const Vec3 worldScale = LossyScale();

  std::unique_ptr<Object> self = Detach();
  parent_ = parent;
  ++transformVersion_;
  if (parent != nullptr) {
    parent->children_.push_back(std::move(self));
    if (scene_ != parent->scene_) SetSceneRecursive(parent->scene_);
  } else {
    // A new root joins the scene it already belongs to, so no scene marks change.
    scene_->roots_.push_back(std::move(self));
  }

  if (worldPositionStays) {
    if (parent != nullptr) {
      const Vec3 parentScale = parent->LossyScale();
      // Under an unturned parent at x 10 with scale 2, an object at world x 14 and scale 1 gets
      // local x 2 and local scale 0.5. Where a parent scale is zero, the old local scale is kept.
      localPosition_ = parent->InverseTransformPoint(worldPosition);
      localRotation_ = worldRotation - parent->Rotation();
      localScale_ = {SafeDivide(worldScale.x, parentScale.x, localScale_.x),
                     SafeDivide(worldScale.y, parentScale.y, localScale_.y),
                     SafeDivide(worldScale.z, parentScale.z, localScale_.z)};
    } else {
      localPosition_ = worldPosition;
      localRotation_ = worldRotation;
      localScale_ = worldScale;
    }
  }
  // Comes last, so that hooks it sets off see the finished links and transform.
  RefreshActive(parent != nullptr ? parent->activeInHierarchy_ : true);
}

Object* Object::GetChild(std::size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Object*> Object::Children() const {
  std::vector<Object*> out;
  out.reserve(children_.size());
  for (const auto& child : children_) out.push_back(child.get());
  return out;
}

int Object::SiblingIndex() const {
  const auto& list = SiblingList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  const int from = SiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  // Taken out before the erase, which would otherwise free the object. `to` is the final place:
  // moving A from 0 to 2 in A B C D leaves B C D, then B C A D.
  auto self = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Object::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

Object* Object::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
  }
  return nullptr;
}

namespace {
// Tries every child of the wanted name, so that two siblings sharing a name do not hide a
// deeper match under the second one.
Object* FindPath(Object* from, std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // An empty path means the starting object itself, so "Top/" finds the same object as "Top", and
  // doubled slashes are skipped.
  if (path.empty()) return from;
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (Object* child : from->Children()) {
    if (child->Name() != head) continue;
    if (Object* found = FindPath(child, rest)) return found;
  }
  return nullptr;
}
}  // namespace

Object* Object::Find(std::string_view path) { return FindPath(this, path); }

std::string Object::Path() const {
  std::string path = name_;
  for (const Object* o = parent_; o != nullptr; o = o->parent_) path = o->name_ + "/" + path;
  return path;
}

// --- transform ----------------------------------------------------------------------------------

Object::Affine Object::LocalToWorld() const {
  const auto local = [this] {
    float s = 0.0f;
    float c = 1.0f;
    SinCosDegrees(localRotation_, s, c);
    Affine l;
    // Scale applies before the turn: at 90 degrees with scale (2, 3), the point (1, 0) lands on
    // (0, 2).
    l.a = c * localScale_.x;
    l.b = -s * localScale_.y;
    l.c = s * localScale_.x;
    l.d = c * localScale_.y;
    l.tx = localPosition_.x;
    l.ty = localPosition_.y;
    l.zs = localScale_.z;
    l.tz = localPosition_.z;
    return l;
  };
  if (parent_ == nullptr) return local();
  // The parent's mapping first: this object's own part is worked out after that call, so nothing
  // of it is kept aside across it.
  const Affine p = parent_->LocalToWorld();
  const Affine l = local();
  Affine w;
  // Parent times local, in that order: a point goes through this object's mapping first, then the
  // parent's.
  w.a = p.a * l.a + p.b * l.c;
  w.b = p.a * l.b + p.b * l.d;
  w.c = p.c * l.a + p.d * l.c;
  w.d = p.c * l.b + p.d * l.d;
  w.tx = p.a * l.tx + p.b * l.ty + p.tx;
  w.ty = p.c * l.tx + p.d * l.ty + p.ty;
  w.zs = p.zs * l.zs;
  w.tz = p.zs * l.tz + p.tz;
  return w;
}

// Only the parent's mapping is needed, as an object's own turn and scale do not move its origin.
Vec3 Object::Position() const {
  return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Object::SetPosition(Vec3 position) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

// The sum is not wrapped: 350 under 90 gives 440.
float Object::Rotation() const {
  float sum = 0.0f;
  for (const Object* o = this; o != nullptr; o = o->parent_) sum += o->localRotation_;
  return sum;
}

void Object::SetRotation(float degrees) {
  SetLocalRotation(parent_ != nullptr ? degrees - parent_->Rotation() : degrees);
}

// Multiplies axis by axis and ignores rotation, so it is only approximate when a turned object
// sits under unevenly scaled ancestors.
Vec3 Object::LossyScale() const {
  Vec3 scale = localScale_;
  for (const Object* o = parent_; o != nullptr; o = o->parent_) scale = Vec3::Scale(scale, o->localScale_);
  return scale;
}

Vec3 Object::TransformPoint(Vec3 local) const {
  const Affine m = LocalToWorld();
  return {m.a * local.x + m.b * local.y + m.tx, m.c * local.x + m.d * local.y + m.ty, m.zs * local.z + m.tz};
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  const Affine m = LocalToWorld();
  const float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) return {};  // a zero scale flattens the space: no way back
  const float dx = world.x - m.tx;
  const float dy = world.y - m.ty;
  // Undoes the offset, then applies the inverse of the 2x2 part. Depth is separate, so a zero z
  // scale gives z 0 and leaves x and y intact.
  return {(m.d * dx - m.b * dy) / det, (-m.c * dx + m.a * dy) / det, SafeDivide(world.z - m.tz, m.zs, 0.0f)};
}

// Turns only: neither scale nor position has an effect, and z passes through.
Vec3 Object::TransformDirection(Vec3 local) const {
  float s = 0.0f;
  float c = 1.0f;
  SinCosDegrees(Rotation(), s, c);
  return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

// --- components ---------------------------------------------------------------------------------

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  if (component == nullptr) return nullptr;
  Component* raw = component.get();
  raw->Attach(this);
  components_.push_back(std::move(component));
  ++componentListVersion_;
  ++engine_->componentsAdded_;
  // Runs once the list and both counters are up to date, so hooks can already find the component.
  // `raw` stays valid if the list grows, because the list holds pointers. On a dying object the
  // component is added but not refreshed.
  if (!dying_) raw->Refresh();
  return raw;
}

Component* Object::AddComponent(std::string_view typeName) {
  std::unique_ptr<Component> component = engine_->Registry().Create(typeName);
  if (component == nullptr) {
    Log::Warn("[Object] '{}': unknown component type '{}'", Path(), typeName);
    return nullptr;
  }
  return AddComponent(std::move(component));
}

}  // namespace engine
