#pragma once
// Base of every drawn component: sorting layer and order, materials, bounds. State only; the
// window front end reads it to draw placeholders.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

namespace engine::render {

/// The game's sorting layers, drawn in this order. A fixed table: the game names them in data.
class SortingLayers {
 public:
  /// Id of a layer name ("Default", "BG", "Map", "Shadow", "LowEff", "Object", "Eff", "TopEff",
  /// "UI"); -1 when unknown.
  static int IdOf(std::string_view name);
  /// Name of a layer id; "Default" for unknown ids.
  static std::string_view NameOf(int id);
  /// Draw rank of a layer name (unknown names draw as "Default").
  static int RankOf(std::string_view name);
  /// All names in draw order.
  static const std::vector<std::string>& Names();
};

/// Sorting of a whole subtree as one unit: renderers below it sort by the group's layer and order.
class SortingGroup : public Component {
  BUNKER_COMPONENT(SortingGroup)
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  /// Template fields.
  static void DescribeFields(auto& f) {
    f.Field("sortingLayerName", &SortingGroup::sortingLayerName);
    f.Field("sortingOrder", &SortingGroup::sortingOrder);
  }
};

/// Where a renderer sorts: the nearest sorting group's place if any, else its own.
struct SortKey {
  int layerRank = 0;
  int order = 0;
  int innerOrder = 0;  ///< the renderer's own order inside a sorting group
};

/// Base of the renderers. `visible` switches the drawing alone (the component keeps running, as a
/// skeleton keeps animating while hidden); a disabled component or inactive object draws nothing.
class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool visible = true;

  /// Drawn this frame: visible, enabled and active.
  [[nodiscard]] bool IsDrawn() const { return visible && IsActiveAndEnabled(); }

  /// Id of the sorting layer (-1 for an unknown name, which draws as "Default").
  [[nodiscard]] int SortingLayerID() const { return SortingLayers::IdOf(sortingLayerName); }
  /// Sorting place including a sorting group above.
  [[nodiscard]] SortKey GetSortKey() const;

  /// The material shared with other renderers (may be null).
  [[nodiscard]] const MaterialPtr& SharedMaterial() const { return material_; }
  /// Sets the shared material (a material swap, e.g. for a stealth look).
  void SetSharedMaterial(MaterialPtr material);
  /// Draws with `material` until RestoreMaterial, keeping what it replaced (own copy included);
  /// a second swap before the restore keeps the first original.
  void SwapMaterial(MaterialPtr material);
  /// Puts back the material the first swap replaced; nothing without a swap.
  void RestoreMaterial();
  /// True between a swap and its restore.
  [[nodiscard]] bool IsMaterialSwapped() const { return swapped_; }
  /// This renderer's own material: copied from the shared one on first use, so parameter changes
  /// touch no other renderer. Creates a default material when there is none.
  Material& GetMaterial();
  /// True once GetMaterial made an own copy that is still in use.
  [[nodiscard]] bool HasOwnMaterial() const { return ownMaterial_; }

  /// World bounds of what the renderer draws.
  [[nodiscard]] virtual Rect Bounds() const;

  /// Shows or hides every renderer on `root` and below (inactive objects included).
  static void SetAllVisible(Object& root, bool visible);

  /// Template fields of the base.
  static void DescribeFields(auto& f) {
    f.Field("sortingLayerName", &Renderer::sortingLayerName);
    f.Field("sortingOrder", &Renderer::sortingOrder);
    f.Field("visible", &Renderer::visible);
  }

 private:
  MaterialPtr material_;
  bool ownMaterial_ = false;
  MaterialPtr swappedFrom_;
  bool swappedOwn_ = false;
  bool swapped_ = false;
};

/// World bounds of the corners of a local rectangle under an object's transform.
Rect TransformedBounds(const Object& object, Rect local);

}  // namespace engine::render
