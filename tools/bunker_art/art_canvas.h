#pragma once
// A small vector canvas for the game's own pictures: flat shapes (polygons with holes, circles,
// ellipses, rounded boxes, thick lines, rings, stars) filled with anti-aliased edges into an RGBA
// picture. Coordinates run from 0 to 1 across and down the canvas, so one drawing serves any size.
#include <cstdint>
#include <vector>

#include "engine/core/vec.h"
#include "engine/window/png_image.h"

namespace bunker_art {

using engine::Vec2;

/// A straight-alpha colour.
struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  /// The same colour with another alpha.
  [[nodiscard]] Rgba WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
  /// The colour moved towards black (share < 0) or white (share > 0) by |share|.
  [[nodiscard]] Rgba Shade(float share) const;
};

/// One closed outline; shapes of several outlines are filled by the even-odd rule (a hole is an
/// outline inside another).
using Contour = std::vector<Vec2>;

class ArtCanvas {
public:
  /// A clear canvas of width x height pixels.
  ArtCanvas(int width, int height);

  /// Fills the outlines (even-odd) in `color`, drawn over what is there.
  void Fill(const std::vector<Contour>& contours, Rgba color);
  void Polygon(const Contour& points, Rgba color) { Fill({points}, color); }
  void Ellipse(Vec2 centre, Vec2 radii, Rgba color);
  void Circle(Vec2 centre, float radius, Rgba color) { Ellipse(centre, {radius, radius}, color); }
  /// A ring between radius - width / 2 and radius + width / 2.
  void Ring(Vec2 centre, float radius, float width, Rgba color);
  void RoundBox(Vec2 min, Vec2 max, float corner, Rgba color);
  /// A line of `width` from a to b with square ends.
  void Line(Vec2 a, Vec2 b, float width, Rgba color);
  /// A star of `points` tips between the inner and outer radius, the first tip straight up.
  void Star(Vec2 centre, float outer, float inner, int points, Rgba color, float turn = 0.0f);

  /// The picture drawn so far.
  [[nodiscard]] const engine::window::PixelImage& Image() const { return image_; }

  /// Outline helpers (in canvas units).
  static Contour EllipseOutline(Vec2 centre, Vec2 radii, int steps = 48);
  static Contour RoundBoxOutline(Vec2 min, Vec2 max, float corner);

private:
  void Blend(int x, int y, Rgba color, float coverage);

  engine::window::PixelImage image_;
  std::vector<float> coverage_;
};

}  // namespace bunker_art
