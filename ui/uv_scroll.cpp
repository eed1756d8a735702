#include "ui/uv_scroll.h"

#include "engine/core/object.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"

void UVscroll::Start() { rend = GetObject()->GetComponent<engine::render::Renderer>(); }

void UVscroll::Update() {
  // A renderer draws with one material: another number names none.
  if (rend == nullptr || materialId != 0) return;
  const auto t = static_cast<float>(GetTime().GameTime());
  rend->GetMaterial().SetTextureOffset("_MainTex", {t * scrollSpeedX, t * scrollSpeedY});
}
