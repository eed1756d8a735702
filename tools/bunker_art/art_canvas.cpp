/*
 * Rasterises flat shapes into an 8-bit RGBA image by measuring pixel coverage row by row. The
 * shape methods turn their arguments into contours in 0-to-1 canvas units and end in Fill, which
 * scales them to pixels, works out how much of a pixel lies inside, and hands that share to Blend
 * for compositing. Shapes land on top of what was drawn earlier, so call order decides what is
 * visible. The row buffer coverage_ is shared by successive Fill calls, so one canvas cannot be
 * drawn on from two threads at once.
 */
#include "tools/bunker_art/art_canvas.h"

#include <algorithm>
#include <cmath>

namespace bunker_art {
namespace {
constexpr float kPi = 3.14159265f;
// Each sample row adds a fifth of a pixel's coverage, so a level edge fades in steps of 0.2 while
// an upright edge is smooth.
constexpr int kSubRows = 5;  // samples down each pixel row; across, coverage is exact
}  // namespace

Rgba Rgba::Shade(float share) const {
  const auto move = [share](std::uint8_t c) {
    // Channel 100 with share 0.5 gives 100 + 155 * 0.5 = 177.5, stored as 178; with share -0.5 it
    // gives 50. Alpha is passed on unchanged.
    const float v = share < 0 ? c * (1.0f + share) : c + (255.0f - c) * share;
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
  };
  return {move(r), move(g), move(b), a};
}

ArtCanvas::ArtCanvas(int width, int height) {
  image_.width = width;
  image_.height = height;
  image_.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  coverage_.assign(static_cast<std::size_t>(width), 0.0f);
}

// Composites one pixel with source-over on straight alpha. x and y must lie inside the image, as
// the pointer is computed without a range check; Fill clips before calling.
void ArtCanvas::Blend(int x, int y, Rgba color, float coverage) {
  const float sa = std::clamp(coverage, 0.0f, 1.0f) * static_cast<float>(color.a) / 255.0f;
  // Leaving here for zero alpha also keeps oa above zero, which the division in mix relies on.
  if (sa <= 0.0f) return;
  std::uint8_t* p = image_.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) * 4;
  const float da = p[3] / 255.0f;
  // White at half coverage over a clear pixel has sa 0.5 and da 0, so oa is 0.5: the colour stays
  // full white and only alpha drops, to 128.
  const float oa = sa + da * (1.0f - sa);
  const auto mix = [&](std::uint8_t s, std::uint8_t d) {
    return static_cast<std::uint8_t>(std::lround((s * sa + d * da * (1.0f - sa)) / oa));
  };
  p[0] = mix(color.r, p[0]);
  p[1] = mix(color.g, p[1]);
  p[2] = mix(color.b, p[2]);
  p[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
}

void ArtCanvas::Fill(const std::vector<Contour>& contours, Rgba color) {
  const float w = static_cast<float>(image_.width);
  const float h = static_cast<float>(image_.height);
  // Starting from the far ends makes an empty contour list give y0 past y1, so no row is scanned.
  float top = h, bottom = 0;
  for (const Contour& c : contours)
    for (const Vec2& p : c) {
      top = std::min(top, p.y * h);
      bottom = std::max(bottom, p.y * h);
    }
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(bottom)));
  std::vector<float> crossings;
  for (int y = y0; y <= y1; ++y) {
    std::fill(coverage_.begin(), coverage_.end(), 0.0f);
    bool any = false;
    for (int s = 0; s < kSubRows; ++s) {
      // For row 0 the samples sit at 0.1, 0.3, 0.5, 0.7 and 0.9, which keeps them off whole pixel
      // boundaries.
      const float sy = static_cast<float>(y) + (static_cast<float>(s) + 0.5f) / kSubRows;
      crossings.clear();
      for (const Contour& c : contours) {
        for (std::size_t i = 0; i < c.size(); ++i) {
          const Vec2 a{c[i].x * w, c[i].y * h};
          const Vec2 b{c[(i + 1) % c.size()].x * w, c[(i + 1) % c.size()].y * h};
          // The half-open test counts a vertex lying exactly on the sample line for one side only,
          // so a closed contour yields an even number of crossings. It also skips level edges,
          // whose b.y - a.y would be a zero divisor below.
          if ((a.y <= sy) == (b.y <= sy)) continue;
          crossings.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings are taken in pairs, which is the even-odd rule: crossings at 2, 4, 6 and
      // 8 fill 2 to 4 and 6 to 8 and leave a hole between.
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const float xa = std::clamp(crossings[i], 0.0f, w);
        const float xb = std::clamp(crossings[i + 1], 0.0f, w);
        if (xb <= xa) continue;
        any = true;
        for (int x = static_cast<int>(std::floor(xa)); x < image_.width && static_cast<float>(x) < xb; ++x) {
          // A span from 1.25 to 3.5 gives pixel 1 a share of 0.75, pixel 2 a share of 1 and pixel
          // 3 a share of 0.5, each then divided by the sample count.
          const float inside = std::min(xb, static_cast<float>(x + 1)) - std::max(xa, static_cast<float>(x));
          coverage_[static_cast<std::size_t>(x)] += inside / kSubRows;
        }
      }
    }
    if (!any) continue;
    for (int x = 0; x < image_.width; ++x) Blend(x, y, color, coverage_[static_cast<std::size_t>(x)]);
  }
}

Contour ArtCanvas::EllipseOutline(Vec2 centre, Vec2 radii, int steps) {
  Contour c;
  for (int i = 0; i < steps; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(steps);
    c.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
  }
  return c;
}

Contour ArtCanvas::RoundBoxOutline(Vec2 min, Vec2 max, float corner) {
  // Limits the corner to half the shorter side so opposite arcs cannot overlap: a box 0.4 by 0.1
  // with corner 0.08 gets 0.05.
  corner = std::min({corner, (max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f});
  Contour c;
  // Ordered top right, bottom right, bottom left, top left to match the arcs below, which start at
  // -90 degrees and run clockwise because y grows downwards.
  const Vec2 centres[4] = {{max.x - corner, min.y + corner}, {max.x - corner, max.y - corner}, {min.x + corner, max.y - corner},
                           {min.x + corner, min.y + corner}};
  for (int q = 0; q < 4; ++q) {
    // Both ends of the quarter turn are included, seven points 15 degrees apart, so the straight
    // sides join one arc's end to the next arc's start.
    for (int i = 0; i <= 6; ++i) {
      const float a = (-90.0f + 90.0f * static_cast<float>(q) + 15.0f * static_cast<float>(i)) * kPi / 180.0f;
      c.push_back({centres[q].x + corner * std::cos(a), centres[q].y + corner * std::sin(a)});
    }
  }
  return c;
}

void ArtCanvas::Ellipse(Vec2 centre, Vec2 radii, Rgba color) { Polygon(EllipseOutline(centre, radii), color); }

void ArtCanvas::Ring(Vec2 centre, float radius, float width, Rgba color) {
  const float outer = radius + width * 0.5f;
  // A width of more than twice the radius would make this negative. At zero the inner outline
  // shrinks to a point, adds no crossings, and the ring becomes a disc.
  const float inner = std::max(0.0f, radius - width * 0.5f);
  Fill({EllipseOutline(centre, {outer, outer}, 64), EllipseOutline(centre, {inner, inner}, 64)}, color);
}

void ArtCanvas::RoundBox(Vec2 min, Vec2 max, float corner, Rgba color) { Polygon(RoundBoxOutline(min, max, corner), color); }

void ArtCanvas::Line(Vec2 a, Vec2 b, float width, Rgba color) {
  // Widths are in canvas units across; the normal is taken in pixels so lines keep their width
  // on canvases that are not square.
  const float w = static_cast<float>(image_.width);
  const float h = static_cast<float>(image_.height);
  const Vec2 d{(b.x - a.x) * w, (b.y - a.y) * h};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len <= 0.0f) return;
  const float half = width * 0.5f * w;
  // On a 200 by 100 canvas a width of 0.1 gives half = 10 pixels; a level line is offset by 0.1 in
  // y and an upright one by 0.05 in x, so both come out 20 pixels thick.
  const Vec2 n{-d.y / len * half / w, d.x / len * half / h};
  Polygon({{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}}, color);
}

void ArtCanvas::Star(Vec2 centre, float outer, float inner, int points, Rgba color, float turn) {
  Contour c;
  // Even steps are tips and odd steps are notches, 180 / points degrees apart (36 for five tips).
  // `turn` is in degrees and rotates clockwise on screen.
  for (int i = 0; i < points * 2; ++i) {
    const float r = i % 2 == 0 ? outer : inner;
    const float a = (-90.0f + turn) * kPi / 180.0f + kPi * static_cast<float>(i) / static_cast<float>(points);
    c.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  Polygon(c, color);
}

}  // namespace bunker_art
