/*
 * Turns a name into a small picture painted from flat shapes. DrawPicture tests the name's prefix
 * in a fixed order, picks a pixel size and hands a fresh canvas to one of the painters in the
 * unnamed namespace. The painters work in 0..1 coordinates with y growing downwards, and they
 * paint back to front, so the order of their calls matters. Numbers, words or a hash taken from
 * the name choose colours and details. The only shared data are constant tables, so the same name
 * leads to the same drawing calls on each run.
 */
#include "tools/bunker_art/art_book.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

#include "tools/bunker_art/art_canvas.h"

namespace bunker_art {
namespace {

constexpr float kPi = 3.14159265f;

// The palette: a few flat colours, shaded lighter and darker for depth.
constexpr Rgba kInk{38, 40, 52, 255};
constexpr Rgba kWhite{250, 250, 250, 255};
constexpr Rgba kLight{222, 222, 228, 255};
constexpr Rgba kGrey{170, 170, 180, 255};
constexpr Rgba kDark{110, 110, 122, 255};
constexpr Rgba kRed{214, 69, 65, 255};
constexpr Rgba kOrange{240, 140, 50, 255};
constexpr Rgba kYellow{246, 200, 60, 255};
constexpr Rgba kGreen{96, 172, 82, 255};
constexpr Rgba kTeal{58, 170, 168, 255};
constexpr Rgba kBlue{72, 122, 212, 255};
constexpr Rgba kPurple{142, 92, 192, 255};
constexpr Rgba kPink{222, 112, 162, 255};
constexpr Rgba kBrown{152, 102, 62, 255};
// The order matters, because HueOf turns numbers from names into indices here. The length 9 is
// also written out in HueOf and in the "% 9u" hash picks, so adding a hue means changing those
// too, and it recolours pictures whose number wraps round.
constexpr std::array<Rgba, 9> kHues{kRed, kOrange, kYellow, kGreen, kTeal, kBlue, kPurple, kPink, kBrown};

// 32-bit FNV-1a: xor in a byte, then multiply, relying on unsigned wrap-around. Unlike std::hash,
// its value is fixed by the code, so a name keeps its look across builds and platforms. The cast
// to unsigned char keeps bytes above 127 independent of whether char is signed.
std::uint32_t Hash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (const char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Case-sensitive match anywhere in the name, so a short word also hits inside a longer one.
bool Has(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }
// A name shorter than the prefix is no problem: substr clamps the length and the comparison is
// simply false.
bool Starts(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

/// The last whole number in a name (0 when none).
int LastNumber(std::string_view name) {
  // Two backward scans: the first drops trailing non-digits, the second walks over the digits
  // before them. "Card_1059" gives 1059 and "Item_07_Big" gives 7. The casts to unsigned char are
  // needed because isdigit is undefined for negative char values.
  std::size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])) == 0) --end;
  std::size_t begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(name[begin - 1])) != 0) --begin;
  // At most nine digits are accepted, so the largest result is 999999999. That fits an int, keeps
  // std::stoi from throwing, and leaves room for the small offsets that callers add.
  if (begin == end || end - begin > 9) return 0;
  return std::stoi(std::string(name.substr(begin, end - begin)));
}

/// The hero a name is about, by its name words; -1 when none.
int HeroOf(std::string_view name) {
  // The position in this list is the hero's index, which also selects the colour in HeroHue and
  // the crest in Portrait. Reordering it changes both.
  static constexpr std::array<std::string_view, 11> kHeroes{"Dian_Wei", "Zhuge_Liang", "Zhao_Yun",       "Zhang_Fei",
                                                            "Guan_Yu",  "Cao_Cao",     "Lu_Bu",          "Liu_Bei",
                                                            "Sun_Shangxiang", "Xiahou_Dun", "Diao_Chan"};
  for (std::size_t i = 0; i < kHeroes.size(); ++i)
    if (Has(name, kHeroes[i])) return static_cast<int>(i);
  return -1;
}

// The double modulo keeps the index in 0..8 for negative input too: -1 % 9 is -1, plus 9 is 8,
// which gives kBrown. Index 10 wraps to 1, kOrange.
Rgba HueOf(int index) { return kHues[static_cast<std::size_t>(((index % 9) + 9) % 9)]; }
// Colours run parallel to the list in HeroOf. Two pairs of heroes share a hue (6 and 9 orange, 8
// and 10 pink), and Portrait gives each pair different crests. An index outside 0..10, including
// HeroOf's -1, gives grey.
Rgba HeroHue(int hero) {
  static constexpr std::array<Rgba, 11> kHeroHues{kBrown, kTeal, kBlue, kRed, kGreen, kPurple, kOrange, kYellow, kPink, kOrange, kPink};
  return hero >= 0 && hero < 11 ? kHeroHues[static_cast<std::size_t>(hero)] : kGrey;
}

// --- shared motifs ---------------------------------------------------------------------------------

/// A badge: a rounded square of `hue` with a darker rim and a light top shine.
void Badge(ArtCanvas& c, Rgba hue) {
  c.RoundBox({0.04f, 0.04f}, {0.96f, 0.96f}, 0.18f, hue.Shade(-0.45f));
  c.RoundBox({0.09f, 0.09f}, {0.91f, 0.91f}, 0.14f, hue);
  c.RoundBox({0.14f, 0.12f}, {0.86f, 0.36f}, 0.10f, hue.Shade(0.25f).WithAlpha(120));
}

// `at` is the centre and `size` the scale: the tip lies 0.48 of the size above it and the grip
// ends 0.45 below. The guard and grip keep fixed colours; `blade` tints only the blade.
void Sword(ArtCanvas& c, Vec2 at, float size, Rgba blade) {
  c.Polygon({{at.x - 0.06f * size, at.y + 0.25f * size}, {at.x - 0.06f * size, at.y - 0.35f * size}, {at.x, at.y - 0.48f * size},
             {at.x + 0.06f * size, at.y - 0.35f * size}, {at.x + 0.06f * size, at.y + 0.25f * size}},
            blade);
  c.Line({at.x - 0.2f * size, at.y + 0.25f * size}, {at.x + 0.2f * size, at.y + 0.25f * size}, 0.07f * size, kInk);
  c.Line({at.x, at.y + 0.25f * size}, {at.x, at.y + 0.45f * size}, 0.08f * size, kBrown);
}

void ShieldShape(ArtCanvas& c, Vec2 at, float size, Rgba hue) {
  // Maps shape-local coordinates, roughly -0.5..0.5 about the centre, to the canvas, so the
  // outline can be written once and placed at different spots and sizes.
  const auto s = [&](float x, float y) { return Vec2{at.x + x * size, at.y + y * size}; };
  c.Polygon({s(-0.36f, -0.38f), s(0.36f, -0.38f), s(0.34f, 0.05f), s(0, 0.44f), s(-0.34f, 0.05f)}, hue.Shade(-0.4f));
  c.Polygon({s(-0.28f, -0.30f), s(0.28f, -0.30f), s(0.26f, 0.03f), s(0, 0.34f), s(-0.26f, 0.03f)}, hue);
  c.Line(s(0, -0.28f), s(0, 0.32f), 0.06f * size, hue.Shade(0.4f));
}

void Bolt(ArtCanvas& c, Vec2 at, float size, Rgba hue) {
  const auto s = [&](float x, float y) { return Vec2{at.x + x * size, at.y + y * size}; };
  c.Polygon({s(0.08f, -0.48f), s(-0.26f, 0.06f), s(-0.02f, 0.06f), s(-0.1f, 0.48f), s(0.26f, -0.1f), s(0.02f, -0.1f)}, hue);
}

// The dark disc sits 0.04 lower and is slightly larger than the bright one, so it shows mostly as
// a thick lower edge.
void Coin(ArtCanvas& c, Rgba hue) {
  c.Circle({0.5f, 0.52f}, 0.42f, hue.Shade(-0.4f));
  c.Circle({0.5f, 0.48f}, 0.40f, hue);
  c.Ring({0.5f, 0.48f}, 0.28f, 0.05f, hue.Shade(-0.25f));
  c.Star({0.5f, 0.48f}, 0.16f, 0.07f, 5, hue.Shade(0.35f));
}

// Rim, body, top facet, then centre facet. The two facets share the edge from 0.4 to 0.6 at y
// 0.38, so moving one without the other opens a gap.
void Gem(ArtCanvas& c, Rgba hue) {
  c.Polygon({{0.5f, 0.92f}, {0.06f, 0.38f}, {0.26f, 0.12f}, {0.74f, 0.12f}, {0.94f, 0.38f}}, hue.Shade(-0.35f));
  c.Polygon({{0.5f, 0.84f}, {0.14f, 0.38f}, {0.3f, 0.18f}, {0.7f, 0.18f}, {0.86f, 0.38f}}, hue);
  c.Polygon({{0.3f, 0.18f}, {0.7f, 0.18f}, {0.6f, 0.38f}, {0.4f, 0.38f}}, hue.Shade(0.4f));
  c.Polygon({{0.5f, 0.84f}, {0.4f, 0.38f}, {0.6f, 0.38f}}, hue.Shade(0.2f));
}

/// A face: a round head with two eyes, looking a little to the side.
void Face(ArtCanvas& c, Vec2 at, float r, Rgba skin, Rgba helmet) {
  c.Circle(at, r, skin);
  c.Polygon({{at.x - r * 1.05f, at.y - r * 0.05f}, {at.x - r * 0.9f, at.y - r * 0.8f}, {at.x, at.y - r * 1.2f},
             {at.x + r * 0.9f, at.y - r * 0.8f}, {at.x + r * 1.05f, at.y - r * 0.05f}},
            helmet);
  c.Circle({at.x - r * 0.35f, at.y + r * 0.2f}, r * 0.13f, kInk);
  c.Circle({at.x + r * 0.35f, at.y + r * 0.2f}, r * 0.13f, kInk);
  c.Line({at.x - r * 0.25f, at.y + r * 0.6f}, {at.x + r * 0.25f, at.y + r * 0.6f}, r * 0.08f, kInk.WithAlpha(180));
}

/// A soft glow: rings of falling alpha round a light core.
void Glow(ArtCanvas& c, Vec2 at, float r, Rgba hue) {
  // Runs from the largest disc to the smallest, so that the inner ones are not covered. The alpha
  // set for each disc is 40 at full radius (i = 5) and rises by 30 a step to 160 at a fifth of it
  // (i = 1).
  for (int i = 5; i >= 1; --i) c.Circle(at, r * static_cast<float>(i) / 5.0f, hue.WithAlpha(static_cast<std::uint8_t>(40 + 30 * (5 - i))));
}

// --- world pictures (light, tinted by their objects) --------------------------------------------

void BunkerBody(ArtCanvas& c, int skin) {
  // A squat fort: walls with battlements, a dome and a dark gate; skins add stripes and studs.
  const int merlons = 4 + skin % 3;
  c.RoundBox({0.06f, 0.42f}, {0.94f, 0.96f}, 0.05f, kDark);
  c.RoundBox({0.09f, 0.45f}, {0.91f, 0.93f}, 0.04f, kLight);
  for (int i = 0; i < merlons; ++i) {
    // Merlons and gaps are equally wide: n merlons have n - 1 gaps, hence 2n - 1 slots across the
    // 0.82 wide wall. With 4 merlons a slot is about 0.117, and the last one ends at 0.09 + 7
    // slots = 0.91, flush with the wall.
    const float w = 0.82f / static_cast<float>(merlons * 2 - 1);
    const float x = 0.09f + static_cast<float>(i) * 2.0f * w;
    c.Polygon({{x, 0.46f}, {x, 0.34f}, {x + w, 0.34f}, {x + w, 0.46f}}, kGrey);
  }
  c.Ellipse({0.5f, 0.46f}, {0.26f, 0.22f}, kDark);
  c.Ellipse({0.5f, 0.47f}, {0.23f, 0.19f}, kWhite);
  c.RoundBox({0.4f, 0.68f}, {0.6f, 0.93f}, 0.08f, kInk);
  c.Line({0.18f, 0.62f}, {0.32f, 0.62f}, 0.05f, kInk);
  c.Line({0.68f, 0.62f}, {0.82f, 0.62f}, 0.05f, kInk);
  // Skin 0 stays plain. Other skins get skin % 4 + 2 studs, spread from x 0.2 to 0.8 by dividing
  // by one less than their count. That divisor is at least 1; skin 1 puts three studs at 0.2, 0.5
  // and 0.8.
  if (skin > 0) {
    // DrawPicture uses the same skin + 1 for the bunker skin's icon; change both together or the
    // icon stops matching the stripe.
    const Rgba stripe = HueOf(skin + 1);
    c.Line({0.09f, 0.56f}, {0.91f, 0.56f}, 0.04f, stripe);
    for (int i = 0; i < skin % 4 + 2; ++i) c.Circle({0.2f + 0.6f * static_cast<float>(i) / static_cast<float>(skin % 4 + 1), 0.85f}, 0.025f, stripe);
  }
}

void Cannon(ArtCanvas& c, int skin) {
  // Drawn pointing up (the cannon turns about its lower part).
  const float w = 0.22f + 0.04f * static_cast<float>(skin % 3);
  c.RoundBox({0.5f - w, 0.02f}, {0.5f + w, 0.78f}, 0.08f, kDark);
  c.RoundBox({0.5f - w + 0.06f, 0.05f}, {0.5f + w - 0.06f, 0.76f}, 0.06f, kLight);
  c.RoundBox({0.5f - w - 0.04f, 0.0f}, {0.5f + w + 0.04f, 0.1f}, 0.04f, kGrey);
  c.Circle({0.5f, 0.82f}, 0.17f, kDark);
  c.Circle({0.5f, 0.82f}, 0.12f, kGrey);
  // The band's hue, skin + 3, is repeated for the cannon skin's icon in DrawPicture.
  if (skin > 0) c.Line({0.5f - w + 0.06f, 0.42f}, {0.5f + w - 0.06f, 0.42f}, 0.05f, HueOf(skin + 3));
}

void MapGround(ArtCanvas& c, int map) {
  // Flat fields in bands, a lighter road down the middle towards the bunker, and tufts.
  c.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kGrey);
  for (int i = 0; i < 6; ++i) {
    const float y = static_cast<float>(i) / 6.0f;
    c.Polygon({{0, y}, {1, y + 0.03f}, {1, y + 0.1f}, {0, y + 0.07f}}, kLight.WithAlpha(90));
  }
  c.Polygon({{0.38f, 0}, {0.62f, 0}, {0.7f, 1}, {0.3f, 1}}, kWhite.WithAlpha(150));
  // Each map seeds its own sequence, so its tufts differ from other maps' yet come out the same on
  // each run. Map 0 starts from 977.
  std::uint32_t seed = 977u * static_cast<std::uint32_t>(map + 1);
  for (int i = 0; i < 40; ++i) {
    // A linear congruential step that relies on 32-bit unsigned wrap-around. For map 0 the first
    // step gives 2640145148, so x = 148 / 1000 = 0.148.
    seed = seed * 1664525u + 1013904223u;
    const float x = static_cast<float>(seed % 1000u) / 1000.0f;
    seed = seed * 1664525u + 1013904223u;
    const float y = static_cast<float>(seed % 1000u) / 1000.0f;
    // Leaves the road free, using its width at the bottom edge (0.3 to 0.7) for the full height.
    // The test comes after both random steps, so each pass uses up two numbers whether or not it
    // draws. Fewer than 40 tufts may therefore appear.
    if (x > 0.3f && x < 0.7f) continue;
    c.Polygon({{x - 0.015f, y}, {x, y - 0.012f}, {x + 0.015f, y}}, kDark.WithAlpha(170));
  }
}

// Picks a motif by the first group of words that matches; each group returns, so the order of the
// tests is the priority. "Lightning_Ring" becomes a bolt, not a ring, because the bolt words are
// tested earlier. A new word should be placed with that in mind. The hash varies some motifs
// between names of one group.
void Effect(ArtCanvas& c, std::string_view name) {
  const Vec2 mid{0.5f, 0.5f};
  const std::uint32_t h = Hash(name);
  if (Has(name, "Gauge")) {
    c.RoundBox({0.02f, 0.2f}, {0.98f, 0.8f}, 0.2f, Has(name, "Back") ? kDark : kWhite);
    return;
  }
  // Names with "Bullet" are let through, so "Shadow_Bullet" reaches the round shot at the end
  // instead of becoming a flat shadow.
  if (Has(name, "Shadow") && !Has(name, "Bullet")) {
    c.Ellipse(mid, {0.46f, 0.3f}, kInk.WithAlpha(170));
    return;
  }
  if (Has(name, "Warn") || Has(name, "Aim") || Has(name, "Grip")) {
    c.Ring(mid, 0.4f, 0.08f, kWhite);
    c.Ring(mid, 0.22f, 0.05f, kWhite.WithAlpha(180));
    c.Polygon({{0.5f, 0.12f}, {0.56f, 0.3f}, {0.44f, 0.3f}}, kWhite);
    return;
  }
  if (Has(name, "Bolt") || Has(name, "Lightning") || Has(name, "Electric") || Has(name, "Laser") || Has(name, "Link")) {
    Glow(c, mid, 0.45f, kWhite.WithAlpha(90));
    Bolt(c, mid, 0.9f, kWhite);
    return;
  }
  if (Has(name, "Shuriken") || Has(name, "Talisman") || Has(name, "Drone")) {
    c.Star(mid, 0.46f, 0.14f, 4, kLight, static_cast<float>(h % 45u));
    c.Circle(mid, 0.08f, kDark);
    return;
  }
  if (Has(name, "Ring") || Has(name, "Circle") || Has(name, "Wave") || Has(name, "Halo") || Has(name, "Shock") ||
      Has(name, "Pulse") || Has(name, "Barrier") || Has(name, "Shield")) {
    c.Ring(mid, 0.4f, 0.1f, kWhite);
    c.Ring(mid, 0.3f, 0.04f, kWhite.WithAlpha(140));
    if (Has(name, "Magic") || Has(name, "Talisman")) c.Star(mid, 0.3f, 0.12f, 6, kWhite.WithAlpha(120));
    return;
  }
  if (Has(name, "Field") || Has(name, "Ground") || Has(name, "Crack") || Has(name, "Cloud") || Has(name, "Steam") ||
      Has(name, "Puff") || Has(name, "Dust") || Has(name, "Land") || Has(name, "Smoke")) {
    for (int i = 0; i < 6; ++i) {
      // Six puffs stand 60 degrees apart on a flattened ring. The hash adds a whole number of
      // radians, 0 to 6, to turn the cluster from name to name.
      const float a = 2.0f * kPi * static_cast<float>(i) / 6.0f + static_cast<float>(h % 7u);
      c.Circle({0.5f + 0.22f * std::cos(a), 0.5f + 0.16f * std::sin(a)}, 0.2f, kLight.WithAlpha(200));
    }
    c.Circle(mid, 0.24f, kWhite.WithAlpha(220));
    if (Has(name, "Crack")) {
      c.Line({0.2f, 0.5f}, {0.45f, 0.42f}, 0.04f, kInk);
      c.Line({0.45f, 0.42f}, {0.8f, 0.58f}, 0.04f, kInk);
    }
    return;
  }
  if (Has(name, "Sweep") || Has(name, "Blade") || Has(name, "Trail") || Has(name, "Streak") || Has(name, "Wind") ||
      Has(name, "Slash") || Has(name, "Atk_Move")) {
    c.Fill({ArtCanvas::EllipseOutline(mid, {0.46f, 0.4f}), ArtCanvas::EllipseOutline({0.5f, 0.62f}, {0.4f, 0.34f})}, kWhite);
    return;
  }
  if (Has(name, "Explosion") || Has(name, "Hit") || Has(name, "Death") || Has(name, "Muzzle") || Has(name, "Flash") ||
      Has(name, "Slam") || Has(name, "Roar") || Has(name, "Split") || Has(name, "Immune")) {
    // The hash gives the outer burst 8 to 11 points; the inner star and the core are the same for
    // each name of this group.
    c.Star(mid, 0.48f, 0.26f, 8 + static_cast<int>(h % 4u), kLight, static_cast<float>(h % 30u));
    c.Star(mid, 0.3f, 0.16f, 6, kWhite);
    c.Circle(mid, 0.1f, kWhite);
    return;
  }
  if (Has(name, "Weapon") || Has(name, "Staff") || Has(name, "Idol") || Has(name, "Seal") || Has(name, "Troop")) {
    c.RoundBox({0.3f, 0.1f}, {0.7f, 0.9f}, 0.12f, kDark);
    c.RoundBox({0.35f, 0.15f}, {0.65f, 0.85f}, 0.1f, kLight);
    c.Circle({0.5f, 0.32f}, 0.1f, kWhite);
    return;
  }
  if (Has(name, "Timer")) {
    c.Circle(mid, 0.44f, kLight);
    c.Ring(mid, 0.44f, 0.06f, kDark);
    c.Line(mid, {0.5f, 0.2f}, 0.06f, kInk);
    c.Line(mid, {0.72f, 0.5f}, 0.06f, kInk);
    return;
  }
  // Shots, orbs, balls and anything else thrown: a round shot with a bright core.
  Glow(c, mid, 0.46f, kWhite);
  c.Circle(mid, 0.2f, kWhite);
}

/// Skeleton parts, drawn white in the part's box so that the part's own colour fills them.
void SkeletonPart(ArtCanvas& c, std::string_view part) {
  // Parts are compared whole, not searched for like effect words, so "head2" does not match
  // "head". An unknown part ends in the rounded box at the bottom.
  if (part == "head") {
    c.Circle({0.5f, 0.5f}, 0.46f, kWhite);
    c.Circle({0.34f, 0.46f}, 0.08f, kInk);
    c.Circle({0.66f, 0.46f}, 0.08f, kInk);
    c.Circle({0.32f, 0.44f}, 0.03f, kWhite);
    c.Circle({0.64f, 0.44f}, 0.03f, kWhite);
    c.Line({0.4f, 0.7f}, {0.6f, 0.7f}, 0.05f, kInk.WithAlpha(200));
  } else if (part == "body") {
    c.Polygon({{0.2f, 0.04f}, {0.8f, 0.04f}, {0.96f, 0.9f}, {0.86f, 0.98f}, {0.14f, 0.98f}, {0.04f, 0.9f}}, kWhite);
    c.Line({0.1f, 0.62f}, {0.9f, 0.62f}, 0.08f, kGrey);
    c.Circle({0.5f, 0.62f}, 0.07f, kDark);
  } else if (part == "claw" || part == "hand") {
    c.Ellipse({0.4f, 0.5f}, {0.36f, 0.4f}, kWhite);
    // Three fingertips centred at y 0.22, 0.50 and 0.78, each 0.18 tall, so they do not touch.
    for (int i = 0; i < 3; ++i) {
      const float y = 0.22f + 0.28f * static_cast<float>(i);
      c.Polygon({{0.7f, y - 0.09f}, {0.98f, y}, {0.7f, y + 0.09f}}, kLight);
    }
  } else if (part == "spark") {
    c.Star({0.5f, 0.5f}, 0.48f, 0.2f, 6, kWhite);
    c.Circle({0.5f, 0.5f}, 0.14f, kLight);
  } else if (part == "mace") {
    c.Line({0.15f, 0.85f}, {0.6f, 0.4f}, 0.12f, kLight);
    c.Star({0.66f, 0.34f}, 0.32f, 0.2f, 8, kWhite);
  } else if (part == "staff") {
    c.Line({0.2f, 0.92f}, {0.7f, 0.15f}, 0.1f, kLight);
    c.Circle({0.72f, 0.14f}, 0.13f, kWhite);
  } else if (part == "weapon") {
    Sword(c, {0.5f, 0.5f}, 1.0f, kWhite);
  } else if (part == "glow") {
    Glow(c, {0.5f, 0.5f}, 0.48f, kWhite);
  } else if (part == "basket") {
    c.Polygon({{0.04f, 0.2f}, {0.96f, 0.2f}, {0.82f, 0.96f}, {0.18f, 0.96f}}, kWhite);
    // Slats at y 0.39, 0.58 and 0.77. Each is drawn 0.02 further in on both sides than the one
    // above, following the basket's narrowing walls.
    for (int i = 1; i < 4; ++i) c.Line({0.1f + 0.02f * static_cast<float>(i), 0.2f + 0.19f * static_cast<float>(i)},
                                       {0.9f - 0.02f * static_cast<float>(i), 0.2f + 0.19f * static_cast<float>(i)}, 0.04f, kGrey);
    c.Ring({0.5f, 0.2f}, 0.3f, 0.05f, kLight);
  } else if (part == "dumpling") {
    c.Ellipse({0.5f, 0.6f}, {0.46f, 0.36f}, kWhite);
    for (int i = 0; i < 4; ++i) c.Line({0.5f, 0.26f}, {0.2f + 0.2f * static_cast<float>(i), 0.5f}, 0.04f, kGrey);
  } else if (part == "banner") {
    c.Line({0.12f, 0.02f}, {0.12f, 0.98f}, 0.08f, kLight);
    c.Polygon({{0.16f, 0.06f}, {0.96f, 0.12f}, {0.8f, 0.34f}, {0.96f, 0.56f}, {0.16f, 0.6f}}, kWhite);
    c.Circle({0.5f, 0.33f}, 0.1f, kGrey);
  } else {
    c.RoundBox({0.05f, 0.05f}, {0.95f, 0.95f}, 0.2f, kWhite);
  }
}

// --- interface pictures (in their own colours) ----------------------------------------------------

void CardPicture(ArtCanvas& c, std::string_view name) {
  // A card: a frame in its hero's colour (cards are numbered by hero: 1001-1119 and 1000xx-1011xx),
  // a sky and a symbol picked by its number.
  const int number = LastNumber(name);
  // Six-digit numbers carry the hero in the third and fourth digits, counted from 1: 100523 gives
  // 1005, then 5, then index 4. Shorter ones use the digits above the last: 1059 gives 105, then
  // 5, while 1119 gives 11, which wraps to 0. A 1000xx number yields -1, which HueOf accepts.
  const int hero = number >= 100000 ? (number / 100) % 100 - 1 : (number / 10) % 100 / 1 % 11;
  const Rgba hue = HueOf(hero);
  c.RoundBox({0.02f, 0.02f}, {0.98f, 0.98f}, 0.1f, hue.Shade(-0.5f));
  c.RoundBox({0.07f, 0.05f}, {0.93f, 0.95f}, 0.08f, hue);
  c.RoundBox({0.13f, 0.1f}, {0.87f, 0.9f}, 0.06f, hue.Shade(0.55f));
  const Vec2 mid{0.5f, 0.5f};
  // Neighbouring numbers get different symbols: 1059 % 5 is 4, the ring with a red dot, and 1060
  // is the sword. A name without digits counts as 0.
  switch (number % 5) {
    case 0: Sword(c, mid, 0.7f, kWhite); break;
    case 1: ShieldShape(c, mid, 0.7f, hue); break;
    case 2: Bolt(c, mid, 0.7f, kYellow); break;
    case 3: c.Star(mid, 0.3f, 0.13f, 5, kYellow.Shade(-0.1f)); break;
    default: c.Ring(mid, 0.22f, 0.08f, hue.Shade(-0.3f)); c.Circle(mid, 0.08f, kRed); break;
  }
}

// The plate shows the kind, a hexagon for chips and a badge otherwise; the symbol comes from the
// name's words and the hue from its number. Grade 1 gives HueOf(5), blue.
void EquipIcon(ArtCanvas& c, std::string_view name, bool chip) {
  const int grade = LastNumber(name);
  const Rgba hue = HueOf(grade + 4);
  if (chip) {
    c.Polygon({{0.5f, 0.03f}, {0.92f, 0.27f}, {0.92f, 0.73f}, {0.5f, 0.97f}, {0.08f, 0.73f}, {0.08f, 0.27f}}, hue.Shade(-0.45f));
    c.Polygon({{0.5f, 0.1f}, {0.85f, 0.3f}, {0.85f, 0.7f}, {0.5f, 0.9f}, {0.15f, 0.7f}, {0.15f, 0.3f}}, hue);
  } else {
    Badge(c, hue);
  }
  const Vec2 mid{0.5f, 0.52f};
  if (Has(name, "Weapon")) {
    Sword(c, mid, 0.75f, kWhite);
  } else if (Has(name, "Shield")) {
    ShieldShape(c, mid, 0.7f, kGrey);
  } else if (Has(name, "Radar")) {
    c.Ellipse({0.5f, 0.45f}, {0.28f, 0.16f}, kWhite);
    c.Line({0.5f, 0.5f}, {0.5f, 0.78f}, 0.07f, kInk);
    c.Line({0.36f, 0.8f}, {0.64f, 0.8f}, 0.07f, kInk);
  } else if (Has(name, "Mount")) {
    c.Ring(mid, 0.24f, 0.09f, kInk);
    c.Circle(mid, 0.07f, kWhite);
  } else if (Has(name, "Core")) {
    c.Polygon({{0.5f, 0.24f}, {0.72f, 0.52f}, {0.5f, 0.8f}, {0.28f, 0.52f}}, kWhite);
    c.Polygon({{0.5f, 0.34f}, {0.62f, 0.52f}, {0.5f, 0.7f}, {0.38f, 0.52f}}, hue.Shade(0.3f));
  } else {  // Booster
    c.Polygon({{0.5f, 0.2f}, {0.62f, 0.4f}, {0.62f, 0.7f}, {0.38f, 0.7f}, {0.38f, 0.4f}}, kWhite);
    c.Polygon({{0.42f, 0.7f}, {0.58f, 0.7f}, {0.5f, 0.88f}}, kOrange);
  }
  // One dot for each grade, at most five. Grade 3 puts them at x 0.22, 0.36 and 0.50; the fifth
  // would be at 0.78, so a full row is centred. Grades above 5 differ only in hue.
  for (int i = 0; i < std::clamp(grade, 0, 5); ++i) c.Circle({0.22f + 0.14f * static_cast<float>(i), 0.9f}, 0.035f, kYellow);
}

// `hero` may be -1 or beyond the table: HeroHue then falls back to grey and the crest is still
// chosen by modulo. `illustration` only adds a sword beside the head.
void Portrait(ArtCanvas& c, int hero, int variant, bool illustration) {
  const Rgba hue = HeroHue(hero);
  c.Circle({0.5f, 0.5f}, 0.48f, hue.Shade(-0.45f));
  c.Circle({0.5f, 0.5f}, 0.44f, hue.Shade(0.5f));
  // Shoulders in the hero's colour, the face, a helmet whose crest tells the heroes apart.
  c.Ellipse({0.5f, 0.98f}, {0.38f, 0.3f}, hue);
  // Variant 0 wears a darker tone of the hero's own hue. A higher variant recolours the helmet
  // alone, so the shoulders and disc still identify the hero: hero 1 with variant 3 takes
  // HueOf(6), purple.
  const Rgba helmet = variant > 0 ? HueOf(hero + variant + 2) : hue.Shade(-0.2f);
  Face(c, {0.5f, 0.5f}, 0.22f, Rgba{242, 206, 170, 255}, helmet);
  // Adding 11 keeps the remainder from going negative for an unknown hero: -1 gives 10 % 4 = 2,
  // the horns.
  const int crest = (hero + 11) % 4;
  if (crest == 0) c.Polygon({{0.46f, 0.26f}, {0.5f, 0.06f}, {0.54f, 0.26f}}, helmet.Shade(0.3f));
  if (crest == 1) c.Star({0.5f, 0.2f}, 0.1f, 0.04f, 5, kYellow);
  if (crest == 2) {
    c.Line({0.34f, 0.28f}, {0.22f, 0.1f}, 0.04f, helmet.Shade(0.3f));
    c.Line({0.66f, 0.28f}, {0.78f, 0.1f}, 0.04f, helmet.Shade(0.3f));
  }
  if (crest == 3) c.Circle({0.5f, 0.2f}, 0.07f, kRed);
  if (illustration) Sword(c, {0.82f, 0.6f}, 0.5f, kWhite);
}

// The first matching word wins, so "Gold_Piece" is a coin, not the badge used for pieces. A name
// that matches nothing gets a star on a badge whose hue comes from its hash.
void CurrencyIcon(ArtCanvas& c, std::string_view name) {
  if (Has(name, "Gold") || Has(name, "Coin") || Has(name, "Silver")) {
    Coin(c, Has(name, "Silver") ? kLight : kYellow);
  } else if (Has(name, "Gem") || Has(name, "Dia") || Has(name, "Stone") || Has(name, "Shard")) {
    Gem(c, Has(name, "Stone") ? kPurple : Has(name, "Shard") ? kTeal : kBlue);
  } else if (Has(name, "Energy")) {
    c.Circle({0.5f, 0.5f}, 0.46f, kGreen.Shade(-0.4f));
    c.Circle({0.5f, 0.5f}, 0.41f, kGreen);
    Bolt(c, {0.5f, 0.5f}, 0.75f, kYellow);
  } else if (Has(name, "ADs")) {
    Badge(c, Has(name, "Delete") ? kGrey : kOrange);
    c.Polygon({{0.38f, 0.3f}, {0.72f, 0.5f}, {0.38f, 0.7f}}, kWhite);
    if (Has(name, "Delete")) c.Line({0.2f, 0.8f}, {0.8f, 0.2f}, 0.08f, kRed);
  } else if (Has(name, "Speed")) {
    Badge(c, kTeal);
    // One to three arrowheads; a name without a number counts as 1.
    const int n = std::clamp(LastNumber(name), 1, 3);
    for (int i = 0; i < n; ++i) {
      // Centres the row on 0.5 with a spacing of 0.18: one arrow sits at 0.5, two at 0.41 and
      // 0.59.
      const float x = 0.5f + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 0.18f;
      c.Polygon({{x - 0.08f, 0.3f}, {x + 0.1f, 0.5f}, {x - 0.08f, 0.7f}}, kWhite);
    }
  } else if (Has(name, "Piece") || Has(name, "Random") || Has(name, "Kit") || Has(name, "Data")) {
    Badge(c, Has(name, "Data") ? kBlue : kPurple);
    c.RoundBox({0.3f, 0.3f}, {0.7f, 0.7f}, 0.06f, kWhite);
    c.Circle({0.5f, 0.5f}, 0.08f, kInk);
  } else {
    Badge(c, HueOf(static_cast<int>(Hash(name) % 9u)));
    c.Star({0.5f, 0.5f}, 0.28f, 0.12f, 5, kWhite);
  }
}

void ShopPicture(ArtCanvas& c, std::string_view name) {
  // "Gem" is tested before "Gold", so a name with both gets a blue lid. Names with neither take a
  // hue from their hash, which stays the same between runs.
  const Rgba hue = Has(name, "Gem") ? kBlue : Has(name, "Gold") ? kYellow : HueOf(static_cast<int>(Hash(name) % 9u));
  // A chest: lid, body, clasp.
  c.RoundBox({0.1f, 0.36f}, {0.9f, 0.9f}, 0.06f, kBrown.Shade(-0.3f));
  c.RoundBox({0.14f, 0.4f}, {0.86f, 0.86f}, 0.05f, kBrown);
  c.RoundBox({0.08f, 0.18f}, {0.92f, 0.42f}, 0.1f, hue.Shade(-0.2f));
  c.Line({0.1f, 0.42f}, {0.9f, 0.42f}, 0.04f, kInk);
  c.RoundBox({0.44f, 0.36f}, {0.56f, 0.52f}, 0.03f, kYellow);
  // Painted last, on top of the finished chest.
  if (Has(name, "Gem")) Gem(c, kBlue);
}

void LockPicture(ArtCanvas& c) {
  // The shackle is a full ring drawn first; the body then covers its lower part, leaving the arch.
  c.Ring({0.5f, 0.38f}, 0.2f, 0.08f, kGrey);
  c.RoundBox({0.22f, 0.4f}, {0.78f, 0.88f}, 0.08f, kYellow.Shade(-0.2f));
  c.Circle({0.5f, 0.6f}, 0.07f, kInk);
  c.Line({0.5f, 0.62f}, {0.5f, 0.76f}, 0.05f, kInk);
}

void Background(ArtCanvas& c, std::string_view name) {
  const Rgba hue = HueOf(LastNumber(name) + 5);
  c.Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, hue.Shade(-0.55f));
  // Each band reaches down to the bottom edge and is overlaid by the next, so the loop must run
  // from top to bottom. The bands start 0.12 lower each time and lighten from shade -0.50 to
  // -0.18.
  for (int i = 0; i < 5; ++i) {
    const float y = 0.4f + 0.12f * static_cast<float>(i);
    c.Polygon({{0, y}, {1, y - 0.08f}, {1, 1}, {0, 1}}, hue.Shade(-0.5f + 0.08f * static_cast<float>(i)).WithAlpha(200));
  }
}

}  // namespace

const std::vector<std::string>& SkeletonParts() {
  // Built once, on the first call, so the returned reference stays valid until the program shuts
  // down. Each entry has a matching branch in SkeletonPart; a part added only here would get the
  // plain rounded box.
  static const std::vector<std::string> kParts{"head", "body", "claw", "hand", "spark", "mace", "staff",
                                               "weapon", "glow", "basket", "dumpling", "banner"};
  return kParts;
}

// The first matching family returns, so narrow tests must stand above wider ones: "Eff/Particle"
// before "Eff/", "Skin/Unit" before "Skin/". A picture's pixel size is fixed by its family.
engine::window::PixelImage DrawPicture(std::string_view name) {
  // Runs the painter at once and returns the image only after it has finished. This is why the
  // lambdas below may capture `name` and local variables by reference.
  const auto draw = [](int w, int h, auto&& paint) {
    ArtCanvas canvas(w, h);
    paint(canvas);
    return canvas.Image();
  };
  if (Starts(name, "Skeleton/")) return draw(64, 64, [&](ArtCanvas& c) { SkeletonPart(c, name.substr(9)); });
  if (Starts(name, "Object/Bunker/")) {
    // Cuts the name at its last underscore before reading the number, so digits in the final word
    // do not count as the skin: "Object/Bunker/03_Bunker" leaves "Object/Bunker/03", skin 3.
    // Without an underscore, rfind gives npos and the whole name is read.
    const int skin = LastNumber(name.substr(0, name.rfind('_')));
    // The underscore in "_Bunker" matters: the folder itself contains "Bunker", so the bare word
    // would match each name in this branch.
    if (Has(name, "_Bunker")) return draw(128, 104, [&](ArtCanvas& c) { BunkerBody(c, skin); });
    if (Has(name, "_Cannon")) return draw(48, 120, [&](ArtCanvas& c) { Cannon(c, skin); });
    if (Has(name, "Aim_Line")) {
      return draw(16, 256, [](ArtCanvas& c) {
        // Sixteen dashes, one every 0.0625 of the height and 0.035 long, which leaves a gap of
        // 0.0275 after each.
        for (int i = 0; i < 16; ++i) c.Polygon({{0.3f, i / 16.0f}, {0.7f, i / 16.0f}, {0.7f, i / 16.0f + 0.035f}, {0.3f, i / 16.0f + 0.035f}}, kWhite);
      });
    }
    return draw(64, 64, [&](ArtCanvas& c) { Effect(c, name); });
  }
  if (Starts(name, "Map/")) return draw(128, 224, [&](ArtCanvas& c) { MapGround(c, LastNumber(name)); });
  if (name == "Shadow") return draw(64, 32, [](ArtCanvas& c) { c.Ellipse({0.5f, 0.5f}, {0.47f, 0.4f}, kWhite); });
  // Full 255 white instead of kWhite's 250. An exact match that must stay above the "Eff/" test,
  // where this name would become a glowing shot.
  if (name == "Eff/Particle") return draw(32, 32, [](ArtCanvas& c) { c.Circle({0.5f, 0.5f}, 0.48f, Rgba{255, 255, 255, 255}); });
  if (Starts(name, "Eff/")) return draw(64, 64, [&](ArtCanvas& c) { Effect(c, name.substr(4)); });
  if (Starts(name, "Enemy/")) {
    // A sprite enemy: a round creature, light so that its colour fills it.
    return draw(64, 64, [](ArtCanvas& c) {
      c.Ellipse({0.5f, 0.58f}, {0.42f, 0.38f}, kWhite);
      c.Polygon({{0.2f, 0.3f}, {0.28f, 0.04f}, {0.4f, 0.26f}}, kLight);
      c.Polygon({{0.6f, 0.26f}, {0.72f, 0.04f}, {0.8f, 0.3f}}, kLight);
      c.Circle({0.36f, 0.5f}, 0.07f, kInk);
      c.Circle({0.64f, 0.5f}, 0.07f, kInk);
      c.Line({0.4f, 0.74f}, {0.6f, 0.74f}, 0.05f, kInk);
    });
  }
  if (Starts(name, "UI/Card/")) return draw(96, 128, [&](ArtCanvas& c) { CardPicture(c, name); });
  if (Starts(name, "UI/Equip/")) return draw(64, 64, [&](ArtCanvas& c) { EquipIcon(c, name, false); });
  if (Starts(name, "UI/Chip/")) return draw(64, 64, [&](ArtCanvas& c) { EquipIcon(c, name, true); });
  if (Starts(name, "UI/Unit/") || Starts(name, "Skin/Unit") || Starts(name, "UI/Profile/Icon")) {
    // A hero named in words takes priority over the number. Otherwise the hundreds choose: 103
    // gives hero 1, and 1203 gives 12, which wraps to 1.
    const int hero = Has(name, "Bunker") ? -1 : HeroOf(name) >= 0 ? HeroOf(name) : LastNumber(name) / 100 % 11;
    if (Has(name, "Bunker")) return draw(64, 64, [](ArtCanvas& c) { Badge(c, kGrey); c.Circle({0.5f, 0.5f}, 0.01f, kGrey); });
    // The last digit is the skin variant, so "Skin/Unit_103" is hero 1 with variant 3. Other
    // portraits use the hero's own helmet.
    const int variant = Starts(name, "Skin/") ? LastNumber(name) % 10 : 0;
    return draw(64, 64, [&](ArtCanvas& c) { Portrait(c, hero, variant, false); });
  }
  if (Starts(name, "Skin/")) {  // bunker and cannon skins shown as icons
    // The hues below repeat the offsets of the stripes in Cannon (+3) and BunkerBody (+1), so an
    // icon shows the colour that its skin has in the world.
    const int skin = LastNumber(name);
    if (Has(name, "Cannon")) return draw(64, 64, [&](ArtCanvas& c) { Badge(c, HueOf(skin + 3)); c.Line({0.5f, 0.8f}, {0.5f, 0.2f}, 0.18f, kLight); });
    return draw(64, 64, [&](ArtCanvas& c) { Badge(c, HueOf(skin + 1)); c.RoundBox({0.2f, 0.45f}, {0.8f, 0.8f}, 0.05f, kLight); c.Ellipse({0.5f, 0.46f}, {0.18f, 0.14f}, kWhite); });
  }
  // These pictures are numbered from 1, while hero indices start at 0. A name without a number
  // becomes -1 and is drawn in grey.
  if (Starts(name, "UI/LD_Char/")) return draw(96, 96, [&](ArtCanvas& c) { Portrait(c, LastNumber(name) - 1, 0, true); });
  if (Starts(name, "UI/Enemy/")) {
    const int idx = LastNumber(name);
    // Numbers from 90000 up form a separate group: always red, with a three-pointed yellow star
    // above the body. Lower numbers cycle through the nine hues.
    const Rgba hue = idx >= 90000 ? kRed : HueOf(idx);
    return draw(64, 64, [&](ArtCanvas& c) {
      c.Circle({0.5f, 0.5f}, 0.48f, hue.Shade(-0.5f));
      c.Circle({0.5f, 0.5f}, 0.43f, hue.Shade(0.45f));
      c.Ellipse({0.5f, 0.6f}, {0.3f, 0.26f}, hue);
      c.Circle({0.4f, 0.55f}, 0.05f, kInk);
      c.Circle({0.6f, 0.55f}, 0.05f, kInk);
      if (idx >= 90000) c.Star({0.5f, 0.24f}, 0.14f, 0.06f, 3, kYellow);
    });
  }
  // The folder is cut off, so CurrencyIcon matches and hashes only the rest of the name.
  if (Starts(name, "UI/Icon/")) return draw(64, 64, [&](ArtCanvas& c) { CurrencyIcon(c, name.substr(8)); });
  if (Starts(name, "UI/Shop/")) return draw(64, 64, [&](ArtCanvas& c) { ShopPicture(c, name.substr(8)); });
  if (Starts(name, "UI/Lock/")) return draw(64, 64, [](ArtCanvas& c) { LockPicture(c); });
  if (Starts(name, "UI/Profile/Frame")) {
    return draw(64, 64, [&](ArtCanvas& c) { c.Ring({0.5f, 0.5f}, 0.44f, 0.08f, HueOf(LastNumber(name) + 2)); });
  }
  if (Starts(name, "UI/Buff/") || Starts(name, "UI/Effect/")) {
    // The offset of 3 separates the two families: number 1 is teal as a buff and orange as an
    // effect.
    const Rgba hue = HueOf(LastNumber(name) + (Starts(name, "UI/Buff/") ? 3 : 0));
    return draw(64, 64, [&](ArtCanvas& c) {
      c.Circle({0.5f, 0.5f}, 0.46f, hue.Shade(-0.4f));
      c.Circle({0.5f, 0.5f}, 0.41f, hue);
      c.Polygon({{0.5f, 0.18f}, {0.76f, 0.5f}, {0.6f, 0.5f}, {0.6f, 0.8f}, {0.4f, 0.8f}, {0.4f, 0.5f}, {0.24f, 0.5f}}, kWhite);
    });
  }
  if (Starts(name, "UI/BG/")) return draw(64, 112, [&](ArtCanvas& c) { Background(c, name); });
  if (Starts(name, "UI/Battle/Star")) {
    return draw(64, 64, [](ArtCanvas& c) {
      c.Star({0.5f, 0.54f}, 0.48f, 0.22f, 5, kYellow.Shade(-0.45f));
      c.Star({0.5f, 0.54f}, 0.4f, 0.18f, 5, kYellow);
      c.Star({0.46f, 0.46f}, 0.16f, 0.07f, 5, kYellow.Shade(0.5f));
    });
  }
  if (Starts(name, "UI/Battle/Result")) {
    // The result banner: a dark panel under a ribbon, gold for a victory, grey-red for a defeat.
    const Rgba ribbon = Has(name, "Victory") ? kYellow : kRed.Shade(-0.3f);
    return draw(192, 64, [&](ArtCanvas& c) {
      c.RoundBox({0.03f, 0.08f}, {0.97f, 0.96f}, 0.12f, kInk.WithAlpha(235));
      c.RoundBox({0.05f, 0.14f}, {0.95f, 0.9f}, 0.1f, Rgba{52, 56, 72, 240});
      c.Polygon({{0.0f, 0.02f}, {1.0f, 0.02f}, {0.94f, 0.14f}, {1.0f, 0.26f}, {0.0f, 0.26f}, {0.06f, 0.14f}}, ribbon);
      c.Line({0.1f, 0.2f}, {0.9f, 0.2f}, 0.01f, ribbon.Shade(0.4f));
    });
  }
  if (Starts(name, "UI/Tuto/Focus")) {
    // The tutorial's frame: an outline only, so that the framed control shows through it.
    if (Has(name, "Circle")) return draw(64, 64, [](ArtCanvas& c) { c.Ring({0.5f, 0.5f}, 0.45f, 0.07f, kWhite); });
    return draw(64, 64, [](ArtCanvas& c) {
      c.Line({0.04f, 0.04f}, {0.96f, 0.04f}, 0.07f, kWhite);
      c.Line({0.96f, 0.04f}, {0.96f, 0.96f}, 0.07f, kWhite);
      c.Line({0.96f, 0.96f}, {0.04f, 0.96f}, 0.07f, kWhite);
      c.Line({0.04f, 0.96f}, {0.04f, 0.04f}, 0.07f, kWhite);
    });
  }
  // Button words are looked for anywhere in the name, but only after the folder families above. A
  // name such as "UI/Icon/Btn_1" is therefore drawn as an icon, not as a button.
  if (Starts(name, "Imgs/") || Has(name, "btn") || Has(name, "Btn")) {
    return draw(96, 48, [](ArtCanvas& c) {
      c.RoundBox({0.02f, 0.04f}, {0.98f, 0.96f}, 0.3f, kOrange.Shade(-0.4f));
      c.RoundBox({0.04f, 0.06f}, {0.96f, 0.86f}, 0.28f, kOrange);
      c.RoundBox({0.1f, 0.1f}, {0.9f, 0.36f}, 0.2f, kOrange.Shade(0.35f).WithAlpha(150));
    });
  }
  // The last resort for unmatched names, including an empty one. The hue comes from the hash, so
  // different unknown names often differ in colour, though with nine hues some will share one.
  return draw(64, 64, [&](ArtCanvas& c) { Badge(c, HueOf(static_cast<int>(Hash(name) % 9u))); });
}

}  // namespace bunker_art
