/*
 * Checks mesh arrays for consistency and measures them in x and y; a renderer's bounds are the
 * mesh's local box carried through its object's transform, or empty without either.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

namespace engine::render {

void Mesh::Clear() {
  vertices.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
}

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  // Colours and uv are optional, but when present they need one entry per vertex.
  if (!colors.empty() && colors.size() != vertices.size()) return false;
  if (!uv.empty() && uv.size() != vertices.size()) return false;
  const auto n = static_cast<int>(vertices.size());
  // With 4 vertices, indices 0 to 3 pass and 4 fails; an empty mesh is valid.
  return std::all_of(triangles.begin(), triangles.end(), [n](int i) { return i >= 0 && i < n; });
}

Rect Mesh::LocalBounds() const {
  if (vertices.empty()) return {};
  float minX = vertices.front().x;
  float minY = vertices.front().y;
  float maxX = minX;
  float maxY = minY;
  for (const Vec3& v : vertices) {
    minX = std::min(minX, v.x);
    minY = std::min(minY, v.y);
    maxX = std::max(maxX, v.x);
    maxY = std::max(maxY, v.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

Rect MeshRenderer::Bounds() const {
  if (GetObject() == nullptr || !mesh) return {};
  return TransformedBounds(*GetObject(), mesh->LocalBounds());
}

}  // namespace engine::render
