#pragma once
// Named physics layers (indices 0..31) and the masks built from them.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::physics {

/// The table of layer names. A fresh table holds the built-in names: 0 "Default",
/// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI", 8 "Object"; the others are unnamed.
class LayerTable {
 public:
  /// Number of layers; a layer mask has one bit per layer.
  static constexpr int kCount = 32;

  /// A table with the built-in names.
  LayerTable();

  /// Names layer index (0..31); an empty name unnames it. False for an index out of range or a
  /// name that another layer already has.
  bool SetName(int index, std::string_view name);
  /// Name of a layer; empty for an unnamed layer or an index out of range.
  std::string_view Name(int index) const;
  /// Index of the layer with this exact name, -1 when none has it.
  int IndexOf(std::string_view name) const;
  /// Mask of the named layers; unknown names add nothing.
  uint32_t Mask(std::initializer_list<std::string_view> names) const;
  /// Mask of one layer index; 0 for an index out of range.
  static uint32_t MaskOf(int index);

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace engine::physics
