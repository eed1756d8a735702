#pragma once
// Registers the render components with the templates (factories and field lists).

namespace engine {
class Templates;
}

namespace engine::render {

/// SpriteRenderer, LineRenderer, TrailRenderer, MeshRenderer, SortingGroup,
/// ParticleSystemComponent, CameraComponent.
void RegisterRenderComponents(Templates& templates);

}  // namespace engine::render
