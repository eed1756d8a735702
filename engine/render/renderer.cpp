/*
 * Decides where a renderer sorts, which material it draws with and what world area it covers.
 * Layer names become ranks through their position in one fixed table, and a sorting group above a
 * renderer takes the place of its own layer. The material calls share a small state: the current
 * material, whether it is a private copy, and the pair saved by a swap.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <limits>

namespace engine::render {

namespace {

const std::vector<std::string>& LayerTable() {
  static const std::vector<std::string> names = {"Default", "BG",  "Map",    "Shadow", "LowEff",
                                                 "Object",  "Eff", "TopEff", "UI"};
  return names;
}

}  // namespace

int SortingLayers::IdOf(std::string_view name) {
  const auto& names = LayerTable();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string_view SortingLayers::NameOf(int id) {
  const auto& names = LayerTable();
  // The negative test comes first because the cast would turn -1 into a huge index.
  if (id < 0 || static_cast<size_t>(id) >= names.size()) return names.front();
  return names[static_cast<size_t>(id)];
}

// Raises the -1 of an unknown name to 0, the index of "Default".
int SortingLayers::RankOf(std::string_view name) { return std::max(IdOf(name), 0); }

const std::vector<std::string>& SortingLayers::Names() { return LayerTable(); }

SortKey Renderer::GetSortKey() const {
  const Object* o = GetObject();
  if (o != nullptr) {
    // With a group the renderer's own layer name is ignored. Group layer "Eff" with order 3 and
    // own order 5 give {6, 3, 5}.
    if (const SortingGroup* group = o->GetComponentInParent<SortingGroup>()) {
      return {SortingLayers::RankOf(group->sortingLayerName), group->sortingOrder, sortingOrder};
    }
  }
  return {SortingLayers::RankOf(sortingLayerName), sortingOrder, 0};
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
  material_ = std::move(material);
  ownMaterial_ = false;
}

void Renderer::SwapMaterial(MaterialPtr material) {
  // Saving on the first swap alone keeps a second swap from overwriting the original with the
  // first replacement.
  if (!swapped_) {
    swappedFrom_ = material_;
    swappedOwn_ = ownMaterial_;
    swapped_ = true;
  }
  material_ = std::move(material);
  ownMaterial_ = false;
}

void Renderer::RestoreMaterial() {
  if (!swapped_) return;
  material_ = std::move(swappedFrom_);
  ownMaterial_ = swappedOwn_;
  swappedFrom_.reset();
  swapped_ = false;
}

Material& Renderer::GetMaterial() {
  // Copies the current material, so a call during a swap copies the replacement and
  // RestoreMaterial then drops that copy. The returned reference should not be kept across calls
  // that change the material.
  if (!ownMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownMaterial_ = true;
  }
  return *material_;
}

Rect Renderer::Bounds() const {
  if (GetObject() == nullptr) return {};
  const Vec3 p = GetObject()->Position();
  return {p.x, p.y, 0.0F, 0.0F};
}

void Renderer::SetAllVisible(Object& root, bool visible) {
  for (Renderer* r : root.GetComponentsInChildren<Renderer>(true)) r->visible = visible;
}

Rect TransformedBounds(const Object& object, Rect local) {
  float minX = std::numeric_limits<float>::max();
  float minY = minX;
  float maxX = std::numeric_limits<float>::lowest();
  float maxY = maxX;
  // Rotation can make any corner the extreme one, so two opposite corners are not enough. A 2 by 1
  // rectangle turned by 90 degrees yields bounds 1 wide and 2 high.
  for (const Vec3 corner : {Vec3{local.x, local.y, 0.0F}, Vec3{local.x + local.width, local.y, 0.0F},
                            Vec3{local.x, local.y + local.height, 0.0F},
                            Vec3{local.x + local.width, local.y + local.height, 0.0F}}) {
    const Vec3 w = object.TransformPoint(corner);
    minX = std::min(minX, w.x);
    minY = std::min(minY, w.y);
    maxX = std::max(maxX, w.x);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine::render
