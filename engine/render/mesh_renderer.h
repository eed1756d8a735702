#pragma once
// Meshes built at run time (a quad, a disc with vertex colours rewritten each frame) and their renderer.
#include <memory>
#include <vector>

#include "engine/render/renderer.h"

namespace engine::render {

/// Vertices, vertex colours, texture coordinates and triangle indices in the object's space.
class Mesh {
 public:
  std::vector<Vec3> vertices;
  std::vector<Color> colors;  ///< empty, or one per vertex
  std::vector<Vec2> uv;       ///< empty, or one per vertex
  std::vector<int> triangles;  ///< three indices per triangle

  /// Empties the mesh.
  void Clear();
  /// True when the index count is a multiple of 3, every index names a vertex and colours and
  /// texture coordinates are absent or one per vertex. The front end skips an invalid mesh.
  [[nodiscard]] bool IsValid() const;
  /// Bounds of the vertices in the mesh's space; all zero when empty.
  [[nodiscard]] Rect LocalBounds() const;
};

/// Draws a mesh at its object.
class MeshRenderer : public Renderer {
  BUNKER_COMPONENT(MeshRenderer)
 public:
  /// The mesh drawn (shared with whoever builds it).
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
  /// World bounds of the mesh.
  [[nodiscard]] Rect Bounds() const override;
  /// Template fields.
  static void DescribeFields(auto& f) { Renderer::DescribeFields(f); }
};

}  // namespace engine::render
