#pragma once
// The map's range marker: a flat circle or rectangle, filled, with a dashed outline, for
// instance the reach of a hero's attack. It scales its object to the area's size and draws on a
// unit quad shared by every marker (kept in the engine's render resources); the material's
// shader reads six values from the renderer's own material: "_Shape", "_HalfSize",
// "_DashCount", "_LineWidth", "_FillColor" and "_LineColor". Those follow the object's world
// scale, so the outline's width and dash length stay fixed in world units at any size.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_math.h"

class AreaDraw : public engine::Component {
  BUNKER_COMPONENT(AreaDraw)
public:
  enum class RangeShape : int32_t { Circle = 0, Rect = 1 };

  /// Name of the shared quad in the render resources.
  static constexpr const char* kQuadName = "AreaDraw_Quad";

  RangeShape m_Shape = RangeShape::Circle;
  float m_Radius = 3.0f;                     ///< local units
  engine::Vec2 m_RectSize{6.0f, 4.0f};       ///< local units
  engine::render::Color m_FillColor{1.0f, 0.0f, 0.0f, 0.08f};
  engine::render::Color m_LineColor{1.0f, 0.1f, 0.1f, 1.0f};
  float m_DashUnitWorld = 0.1f;              ///< one dash period along the outline, world units
  float m_LineWidthWorld = 0.03f;            ///< world units
  std::string m_MaterialShader;              ///< shader of the material used when the renderer has none

  static void DescribeFields(auto& f) {
    f.Field("Radius", &AreaDraw::m_Radius);
    f.Field("RectSize", &AreaDraw::m_RectSize);
    f.Field("FillColor", &AreaDraw::m_FillColor);
    f.Field("LineColor", &AreaDraw::m_LineColor);
    f.Field("DashUnitWorld", &AreaDraw::m_DashUnitWorld);
    f.Field("LineWidthWorld", &AreaDraw::m_LineWidthWorld);
    f.Field("Material", &AreaDraw::m_MaterialShader);
  }

  RangeShape Shape() const { return m_Shape; }
  float Radius() const { return m_Radius; }
  engine::Vec2 RectSize() const { return m_RectSize; }

  /// A circle of `radius` (at least 0.01).
  void SetCircle(float radius);
  /// A rectangle of `width` × `height` (each at least 0.01).
  void SetRect(float width, float height);
  void SetColors(engine::render::Color fill, engine::render::Color line);
  /// The object's local scale from the shape's size.
  void ApplyLocalScale();
  /// The shader's size, shape, dash and line values from the world scale.
  void RefreshFromTransform();
  void ApplyColors();

  /// The quad every marker shares: four corners of a unit square about the origin.
  static std::shared_ptr<engine::render::Mesh> CreateQuadMesh();
  /// Dashes round an outline of world size a × b (each at least 0.01), halves to even, at least 4.
  static int DashCount(RangeShape shape, float a, float b, float dashUnit);

protected:
  void Awake() override;
  void LateUpdate() override;

private:
  void EnsureQuadMesh();

  engine::render::MeshRenderer* m_Renderer = nullptr;
  engine::render::MaterialPtr m_Material;
  engine::Vec3 m_LastLossyScale;
};
