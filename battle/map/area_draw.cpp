/*
 * Keeps a flat marker's object scale and material values in step with its shape. The setters store
 * a size held to at least 0.01, write it into the object's local scale, then derive the shader
 * values from the resulting world scale. That order matters, because the refresh reads the scale
 * just written. LateUpdate repeats the refresh when the world scale changes by other means, such
 * as a parent's scaling.
 */
#include "battle/map/area_draw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/render/render_resources.h"

using engine::Vec3;

void AreaDraw::Awake() {
  m_Renderer = GetObject()->GetComponent<engine::render::MeshRenderer>();
  EnsureQuadMesh();
  if (m_Renderer == nullptr) return;
  // An assigned shared material wins; the marker's own is built only when there is none and a
  // shader is named.
  if (m_Renderer->SharedMaterial() == nullptr && !m_MaterialShader.empty()) {
    if (m_Material == nullptr) m_Material = std::make_shared<engine::render::Material>("AreaDraw", m_MaterialShader);
    m_Renderer->SetSharedMaterial(m_Material);
  }
  if (m_Renderer->SharedMaterial() == nullptr) {
    engine::Log::Error("[{}] AreaDraw 머티리얼이 할당되지 않았습니다.", GetObject()->Name());
    // Once disabled, later refresh and colour calls return before touching the missing material.
    SetEnabled(false);
    return;
  }
  ApplyLocalScale();
  RefreshFromTransform();
  ApplyColors();
}

void AreaDraw::EnsureQuadMesh() {
  if (m_Renderer == nullptr) {
    engine::Log::Error("[{}] MeshFilter가 없습니다.", GetObject()->Name());
    return;
  }
  // A renderer that already has a mesh of its own keeps it.
  if (m_Renderer->mesh != nullptr && !m_Renderer->mesh->vertices.empty()) return;
  m_Renderer->mesh = engine::render::RenderResources::Of(GetObject()->GetEngine()).SharedMesh(kQuadName, CreateQuadMesh);
}

std::shared_ptr<engine::render::Mesh> AreaDraw::CreateQuadMesh() {
  auto mesh = std::make_shared<engine::render::Mesh>();
  mesh->vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
  mesh->uv = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
  // Both triangles share the edge between corners 1 and 2 and wind the same way.
  mesh->triangles = {0, 2, 1, 2, 3, 1};
  return mesh;
}

void AreaDraw::SetCircle(float radius) {
  m_Shape = RangeShape::Circle;
  m_Radius = std::max(radius, 0.01f);
  ApplyLocalScale();
  RefreshFromTransform();
}

void AreaDraw::SetRect(float width, float height) {
  m_Shape = RangeShape::Rect;
  m_RectSize = {std::max(width, 0.01f), std::max(height, 0.01f)};
  ApplyLocalScale();
  RefreshFromTransform();
}

void AreaDraw::SetColors(engine::render::Color fill, engine::render::Color line) {
  m_FillColor = fill;
  m_LineColor = line;
  ApplyColors();
}

void AreaDraw::ApplyLocalScale() {
  if (m_Shape == RangeShape::Rect) {
    GetObject()->SetLocalScale({m_RectSize.x, m_RectSize.y, 1.0f});
  } else {
    // The quad is one unit wide, so the scale is the diameter: radius 3 gives 6.
    GetObject()->SetLocalScale({2.0f * m_Radius, 2.0f * m_Radius, 1.0f});
  }
}

int AreaDraw::DashCount(RangeShape shape, float a, float b, float dashUnit) {
  a = std::max(std::fabs(a), 0.01f);
  b = std::max(std::fabs(b), 0.01f);
  // A circle takes the smaller side as its diameter. With a dash unit of 0.1, a 6 × 6 circle has
  // outline 18.85 and 188 dashes; a 6 × 4 rectangle has outline 20 and 200.
  const float outline = shape == RangeShape::Rect ? 2.0f * (a + b) : std::numbers::pi_v<float> * std::min(a, b);
  const float count = std::nearbyint(outline / std::max(dashUnit, 0.01f));  // halves to even
  return std::max(static_cast<int>(count), 4);
}

void AreaDraw::RefreshFromTransform() {
  // Noted before the early return, so LateUpdate compares with the scale last seen here even when
  // nothing was drawn.
  m_LastLossyScale = GetObject()->LossyScale();
  if (m_Renderer == nullptr || !Enabled()) return;
  const float a = std::max(std::fabs(m_LastLossyScale.x), 0.01f);
  const float b = std::max(std::fabs(m_LastLossyScale.y), 0.01f);
  engine::render::Material& m = m_Renderer->GetMaterial();
  m.SetFloat("_Shape", static_cast<float>(m_Shape));
  m.SetVector("_HalfSize", {a / 2.0f, b / 2.0f, 0.0f, 0.0f});
  m.SetFloat("_DashCount", static_cast<float>(DashCount(m_Shape, a, b, m_DashUnitWorld)));
  m.SetFloat("_LineWidth", m_LineWidthWorld);
}

void AreaDraw::ApplyColors() {
  // Colours set before Awake stay in the fields, and Awake applies them.
  if (m_Renderer == nullptr || !Enabled()) return;
  engine::render::Material& m = m_Renderer->GetMaterial();
  m.SetColor("_FillColor", m_FillColor);
  m.SetColor("_LineColor", m_LineColor);
}

void AreaDraw::LateUpdate() {
  // A parent's scaling keeps dashes and line width fixed in world units.
  const Vec3 d = GetObject()->LossyScale() - m_LastLossyScale;
  // The limit is on the squared length, so changes below about 0.00001 are ignored; slow drift
  // still adds up against the last noted scale.
  if (d.SqrLength() >= 9.99999944e-11f) RefreshFromTransform();
}
