/*
 * Keeps 32 name slots and turns names into bit masks. SetName lets no two layers share a non-empty
 * name, so IndexOf has at most one match; Mask looks each name up there and joins the bits from
 * MaskOf.
 */
#include "engine/physics/layers.h"

namespace engine::physics {

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
  names_[8] = "Object";
}

bool LayerTable::SetName(int index, std::string_view name) {
  if (index < 0 || index >= kCount) return false;
  if (!name.empty()) {
    const int other = IndexOf(name);
    if (other >= 0 && other != index) return false;
  }
  names_[static_cast<size_t>(index)] = std::string(name);
  return true;
}

std::string_view LayerTable::Name(int index) const {
  if (index < 0 || index >= kCount) return {};
  return names_[static_cast<size_t>(index)];
}

int LayerTable::IndexOf(std::string_view name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i) {
    if (names_[static_cast<size_t>(i)] == name) return i;
  }
  return -1;
}

uint32_t LayerTable::Mask(std::initializer_list<std::string_view> names) const {
  uint32_t mask = 0;
  // An unknown name gives -1 and so adds no bit; with the built-in names, "Water" and "UI" give 16
  // | 32 = 48.
  for (std::string_view name : names) mask |= MaskOf(IndexOf(name));
  return mask;
}

uint32_t LayerTable::MaskOf(int index) {
  if (index < 0 || index >= kCount) return 0;
  return 1u << static_cast<uint32_t>(index);
}

}  // namespace engine::physics
