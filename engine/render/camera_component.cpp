/*
 * Keeps an orthographic camera at its object's position; the size is copied once at Awake, so
 * later changes to the component's own field don't reach the camera.
 */
#include "engine/render/camera_component.h"

namespace engine::render {

void CameraComponent::Awake() {
  camera.orthographicSize = orthographicSize;
  Sync();
}

void CameraComponent::Sync() {
  if (GetObject() == nullptr) return;
  camera.position = GetObject()->Position();
}

CameraComponent* CameraComponent::FindMain(const Engine& engine) {
  for (CameraComponent* c : engine.FindObjectsOfType<CameraComponent>(false)) {
    if (c->isMain && c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

}  // namespace engine::render
