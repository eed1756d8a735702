#pragma once
// The camera as a scene component: an OrthoCamera placed at its object.
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace engine::render {

/// An orthographic camera on an object; the object's position is the camera's. The one marked
/// `isMain` is the main camera. A scene without one is legal: FindMain answers null.
class CameraComponent : public Component {
  BUNKER_COMPONENT(CameraComponent)
 public:
  /// The camera state; Sync copies the object's position into it.
  OrthoCamera camera;
  bool isMain = true;
  float orthographicSize = 5.0F;  ///< template value copied into the camera at Awake

  /// Copies the object's world position into the camera (done before each query).
  void Sync();
  /// Synced camera for queries.
  OrthoCamera& Get() {
    Sync();
    return camera;
  }
  /// The first active main camera of the engine's loaded scenes, or null.
  static CameraComponent* FindMain(const Engine& engine);
  /// Template fields.
  static void DescribeFields(auto& f) {
    f.Field("isMain", &CameraComponent::isMain);
    f.Field("orthographicSize", &CameraComponent::orthographicSize);
  }

 protected:
  void Awake() override;
  void LateUpdate() override { Sync(); }
};

}  // namespace engine::render
