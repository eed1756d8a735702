/*
 * Registers seven render component types with the Templates object passed in, one call per type.
 * The function keeps no state of its own, so a further type is registered here only by adding its
 * line.
 */
#include "engine/render/register_render.h"

#include "engine/data/templates.h"
#include "engine/render/camera_component.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/sprite_renderer.h"

namespace engine::render {

void RegisterRenderComponents(Templates& templates) {
  templates.Register<SpriteRenderer>();
  templates.Register<LineRenderer>();
  templates.Register<TrailRenderer>();
  templates.Register<MeshRenderer>();
  templates.Register<SortingGroup>();
  templates.Register<ParticleSystemComponent>();
  templates.Register<CameraComponent>();
}

}  // namespace engine::render
