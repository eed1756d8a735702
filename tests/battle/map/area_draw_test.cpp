// The range marker: its size, dash count and line width in world units whatever it is scaled
// by, one quad shared by every marker of an engine, the two faults of a bad object, and the
// map's range indicator drawn by it on the real map.
#include <gtest/gtest.h>

#include <memory>

#include "battle/map/area_draw.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/render_resources.h"
#include "map_fixture.h"

namespace {

using engine::render::MeshRenderer;

/// A marker object with a renderer carrying the marker's material, under a parent of `scale`.
AreaDraw* Marker(engine::Engine& e, float parentScale = 1.0f, bool withRenderer = true, bool withMaterial = true) {
  engine::Object* parent = e.CreateObject("Parent");
  parent->SetLocalScale({parentScale, parentScale, 1.0f});
  engine::Object* o = e.CreateObject("Area", parent);
  o->SetActive(false);  // as a template is built: fields first, then awake
  if (withRenderer) o->AddComponent<MeshRenderer>();
  auto* draw = o->AddComponent<AreaDraw>();
  if (withMaterial) draw->m_MaterialShader = "Bunker/AreaDraw";
  o->SetActive(true);
  return draw;
}

float Prop(AreaDraw* d, const char* name) { return d->GetObject()->GetComponent<MeshRenderer>()->GetMaterial().GetFloat(name); }

TEST(AreaDraw, SizeAndDashesFollowTheShapeInWorldUnits) {
  struct Case {
    const char* name;
    bool circle;
    float a, b;          ///< radius, or width and height
    float parent;
    engine::Vec3 scale;  ///< local scale
    float half[2];
    int dashes;
  };
  const Case cases[] = {
      {"circle of 3: pi x 6 / 0.1 = 188.5", true, 3, 0, 1, {6, 6, 1}, {3, 3}, 188},
      {"rectangle 6 x 4: outline 20", false, 6, 4, 1, {6, 4, 1}, {3, 2}, 200},
      {"rectangle of nothing: 0.01 square, 4 dashes", false, 0, 0, 1, {0.01f, 0.01f, 1}, {0.005f, 0.005f}, 4},
      {"circle of 3 under a parent of 2", true, 3, 0, 2, {6, 6, 1}, {6, 6}, 377},
  };
  for (const Case& c : cases) {
    engine::Engine e;
    AreaDraw* d = Marker(e, c.parent);
    e.Step(1.0f / 60.0f);
    if (c.circle) {
      d->SetCircle(c.a);
    } else {
      d->SetRect(c.a, c.b);
    }
    EXPECT_EQ(d->GetObject()->LocalScale(), c.scale) << c.name;
    const auto half = d->GetObject()->GetComponent<MeshRenderer>()->GetMaterial().GetVector("_HalfSize");
    EXPECT_NEAR(half.x, c.half[0], 1e-5f) << c.name;
    EXPECT_NEAR(half.y, c.half[1], 1e-5f) << c.name;
    EXPECT_FLOAT_EQ(Prop(d, "_DashCount"), static_cast<float>(c.dashes)) << c.name;
    EXPECT_FLOAT_EQ(Prop(d, "_Shape"), c.circle ? 0.0f : 1.0f) << c.name;
    EXPECT_FLOAT_EQ(Prop(d, "_LineWidth"), 0.03f) << c.name;
  }
  // Dash counts round halves to even.
  EXPECT_EQ(AreaDraw::DashCount(AreaDraw::RangeShape::Rect, 0.5f, 0.125f, 0.1f), 12);  // 12.5
  EXPECT_EQ(AreaDraw::DashCount(AreaDraw::RangeShape::Rect, 0.5f, 0.175f, 0.1f), 14);  // 13.5
}

TEST(AreaDraw, AParentScaledLaterKeepsTheDashesFixedInTheWorld) {
  engine::Engine e;
  AreaDraw* d = Marker(e);
  e.Step(1.0f / 60.0f);
  d->SetColors({0, 1, 0, 0.2f}, {0, 1, 0, 1});
  EXPECT_FLOAT_EQ(Prop(d, "_DashCount"), 188.0f);
  d->GetObject()->Parent()->SetLocalScale({0.5f, 0.5f, 1.0f});
  e.Step(1.0f / 60.0f);  // the late update sees the new world scale
  EXPECT_FLOAT_EQ(Prop(d, "_DashCount"), 94.0f);  // pi x 3 / 0.1 = 94.2
  const auto line = d->GetObject()->GetComponent<MeshRenderer>()->GetMaterial().GetColor("_LineColor");
  EXPECT_FLOAT_EQ(line.g, 1.0f);
}

TEST(AreaDraw, EveryMarkerOfAnEngineDrawsOnOneQuadAndAnOwnMeshIsKept) {
  engine::Engine e;
  AreaDraw* a = Marker(e);
  AreaDraw* b = Marker(e);
  engine::Object* own = e.CreateObject("Own");
  own->SetActive(false);
  auto* r = own->AddComponent<MeshRenderer>();
  r->mesh->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  r->mesh->triangles = {0, 1, 2};
  const auto before = r->mesh;
  own->AddComponent<AreaDraw>()->m_MaterialShader = "Bunker/AreaDraw";
  own->SetActive(true);
  e.Step(1.0f / 60.0f);
  const auto& quad = a->GetObject()->GetComponent<MeshRenderer>()->mesh;
  EXPECT_EQ(quad, b->GetObject()->GetComponent<MeshRenderer>()->mesh);
  EXPECT_EQ(quad, engine::render::RenderResources::Of(e).FindMesh(AreaDraw::kQuadName));
  ASSERT_EQ(quad->vertices.size(), 4u);
  EXPECT_EQ(quad->triangles, (std::vector<int>{0, 2, 1, 2, 3, 1}));
  EXPECT_EQ(quad->LocalBounds().width, 1.0f);
  EXPECT_EQ(r->mesh, before);
  // Another engine has a quad of its own.
  engine::Engine other;
  AreaDraw* c = Marker(other);
  other.Step(1.0f / 60.0f);
  EXPECT_NE(c->GetObject()->GetComponent<MeshRenderer>()->mesh, quad);
}

TEST(AreaDraw, WithoutARendererOrAMaterialItDrawsNothing) {
  engine::Engine e;
  AreaDraw* noRenderer = Marker(e, 1.0f, false);
  AreaDraw* noMaterial = Marker(e, 1.0f, true, false);
  e.Step(1.0f / 60.0f);
  EXPECT_EQ(engine::render::RenderResources::Of(e).MeshCount(), 1u) << "only the one with a renderer asked for the quad";
  EXPECT_FALSE(noMaterial->Enabled()) << "no material: it switches itself off";
  noRenderer->SetCircle(2.0f);  // nothing to hand values to: no crash
  EXPECT_EQ(noRenderer->GetObject()->LocalScale(), (engine::Vec3{4, 4, 1}));
}

TEST(AreaDraw, TheMapsRangeIndicatorIsDrawnByIt) {
  map_test::MapFixture f;
  AreaDraw* d = f.map->Area.Get() != nullptr ? f.map->Area->GetComponent<AreaDraw>() : nullptr;
  ASSERT_NE(d, nullptr) << "the map template's Area carries the marker";
  f.map->SetArea(3.0f);
  EXPECT_TRUE(d->GetObject()->ActiveInHierarchy());
  EXPECT_EQ(d->Shape(), AreaDraw::RangeShape::Circle);
  EXPECT_FLOAT_EQ(d->Radius(), 3.0f);
  f.map->SetArea(2.0f, 1.0f);
  EXPECT_EQ(d->Shape(), AreaDraw::RangeShape::Rect);
  EXPECT_EQ(d->RectSize(), (engine::Vec2{2.0f, 1.0f}));
  f.map->SetAreaColor({0, 0, 1, 0.1f}, {0, 0, 1, 1});
  EXPECT_FLOAT_EQ(d->GetObject()->GetComponent<MeshRenderer>()->GetMaterial().GetColor("_FillColor").b, 1.0f);
}

}  // namespace
