#include "user/util/utile_class_display.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"

void Utile_Class_Display::SetMaxFrame(engine::Time& time, int vSyncCount, int frameRate) {
  m_vSyncCount = vSyncCount;
  time.SetTargetFrameRate(frameRate);
}

bool Utile_Class_Display::SetQualityLevel(int level) {
  if (level == m_qualityLevel) return false;
  m_qualityLevel = level;
  return true;
}

bool Utile_Class_Display::IsSelectObj(const engine::ui::RectTransform* rect, float screenX, float screenY) {
  return rect != nullptr && engine::ui::IsScreenPointStrictlyInside(*rect, engine::Vec2{screenX, screenY});
}

engine::Vec2 Utile_Class_Display::GetMoveFromCanvas(const engine::Object* element) {
  engine::Vec2 sum{};
  for (const engine::Object* object = element; object != nullptr; object = object->Parent()) {
    if (object->GetComponent<engine::ui::Canvas>() != nullptr) return sum;
    const engine::Vec3 local = object->LocalPosition();
    sum.x += local.x;
    sum.y += local.y;
  }
  return sum;
}

void Utile_Class_Display::SetLayoutGroupReset(engine::ui::RectTransform* rect) {
  if (rect == nullptr) return;
  engine::Object& object = *rect->GetObject();
  auto* group = object.GetComponent<engine::ui::LayoutGroup>();
  if (group == nullptr) return;
  auto* fitter = object.GetComponent<engine::ui::ContentSizeFitter>();
  const bool groupWasEnabled = group->Enabled();
  const bool fitterWasEnabled = fitter != nullptr && fitter->Enabled();
  group->SetEnabled(true);
  if (fitter) fitter->SetEnabled(true);
  engine::ui::ForceRebuildLayoutImmediate(rect);
  group->SetEnabled(groupWasEnabled);
  if (fitter) fitter->SetEnabled(fitterWasEnabled);
}

void Utile_Class_Display::MeshColor(engine::render::Mesh* mesh, const engine::render::Color& color) {
  if (mesh == nullptr) return;
  for (engine::render::Color& vertexColor : mesh->colors) vertexColor = color;
}

void Utile_Class_Display::MeshAlphaChange(engine::render::Mesh* mesh, float alpha) {
  if (mesh == nullptr) return;
  for (engine::render::Color& vertexColor : mesh->colors) vertexColor.a *= alpha;
}
