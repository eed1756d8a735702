/*
 * Paints one frame of an engine scene through an SDL renderer: the world seen by the main camera,
 * then the user interface by canvas layer, then optional debug buttons. Points go from world or
 * screen space through a projection to output pixels, where they end up as quads, triangles,
 * pictures or text. Pictures come from an art folder and are cached by name, with large scaled
 * copies cached apart; without a picture, a coloured box stands in. The frame's mapping, the stack
 * of clip rectangles, the caches and the counters are shared by all painting steps. They are set
 * up at the start of a frame, so the helpers rely on running inside it.
 */
#include "engine/window/scene_painter.h"

#include <utf8.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/camera_component.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system_component.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/window/debug_buttons.h"
#include "engine/window/png_image.h"

namespace engine::window {
namespace {

// The clamp comes first, so values outside 0..1 cannot wrap in the byte. 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Works for any colour type with r, g, b and a. The extra alpha multiplies the colour's own before
// rounding, which is how group and skeleton fading reach the drawn colour.
template <typename C>
SDL_Color ToSdl(const C& c, float alpha = 1.0f) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a * alpha)};
}

SDL_FPoint ToPoint(Vec2 p) { return {p.x, p.y}; }

ui::Color Multiply(ui::Color a, ui::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
ui::Color FromRender(render::Color c) { return {c.r, c.g, c.b, c.a}; }

/// The last part of a sprite path ("Imgs/Icon/gold" -> "gold").
std::string_view ShortName(std::string_view name) {
  const auto slash = name.find_last_of('/');
  // A name that ends in a slash gives an empty view, which Label leaves out.
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// PaintWorld uses this to leave out renderers inside the interface, as PaintUiObject draws those
// in their place in the tree. Without the test they would be painted in both passes.
bool UnderCanvas(const Object& object) { return object.GetComponentInParent<ui::Canvas>() != nullptr; }

// The weights add up to 1, so the result runs from 0 for black to 1 for white. Label compares it
// with a threshold to pick dark or light ink.
float Luminance(SDL_Color c) { return (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f; }

// Without overlap the result has no size, and cutting it again keeps it empty. Nested masks and
// the recorded text boxes rely on that.
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect out{};
  if (SDL_IntersectRect(&a, &b, &out) == SDL_FALSE) return {a.x, a.y, 0, 0};
  return out;
}

}  // namespace

// --- mapping and colours --------------------------------------------------------------------------

ScreenMapping ScreenMapping::Fit(Vec2 screen, Vec2 output) {
  ScreenMapping m;
  // Sizes below 1 are raised to 1, so the divisions below never meet a zero.
  m.screen = {std::max(screen.x, 1.0f), std::max(screen.y, 1.0f)};
  m.output = {std::max(output.x, 1.0f), std::max(output.y, 1.0f)};
  // The smaller ratio lets the whole screen fit, and the rest is split into two equal bars. A
  // 1920x1080 screen in a 1280x800 output gets the ratios 0.667 and 0.741, so the scale is 0.667,
  // the picture is 720 high and the vertical offset is 40.
  m.scale = std::min(m.output.x / m.screen.x, m.output.y / m.screen.y);
  m.offset = {(m.output.x - m.screen.x * m.scale) * 0.5f, (m.output.y - m.screen.y * m.scale) * 0.5f};
  return m;
}

// The colour depends on the name alone, so a missing picture keeps its colour from frame to frame
// and from run to run.
ui::Color PlaceholderColor(std::string_view name) {
  // FNV-1a of the name picks a hue; saturation and value stay light so labels read on top.
  std::uint32_t h = 2166136261u;
  for (const char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  // Hue runs from 0 up to, but not including, 6, and its whole part picks the sector in the
  // switch. A remainder of 90 gives 1.5: sector 1, with x half of c. That makes the colour about
  // (0.66, 0.85, 0.47).
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.45f;
  const float v = 0.85f;
  const float c = v * s;
  const float x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
  // Adding `m` lifts the channels into the range 0.4675 to 0.85, so a placeholder is never very
  // dark before its tint is applied.
  const float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
  }
  return {r + m, g + m, b + m, 1.0f};
}

// Compares the text boxes recorded by the last paint pair by pair. A pair counts when it overlaps
// by more than `tolerance` pixels in both directions: at tolerance 2 an overlap of 2x10 is ignored
// and one of 3x10 is reported. Texts later hidden under a box (see CoverTexts) and pairs with the
// same path are left out.
std::vector<std::string> OverlappingTexts(const PaintStats& stats, int tolerance) {
  std::vector<std::string> out;
  const auto& t = stats.drawnTexts;
  for (std::size_t i = 0; i < t.size(); ++i) {
    for (std::size_t j = i + 1; j < t.size(); ++j) {
      if (t[i].path == t[j].path || t[i].covered || t[j].covered) continue;
      SDL_Rect both{};
      if (SDL_IntersectRect(&t[i].box, &t[j].box, &both) == SDL_TRUE && both.w > tolerance && both.h > tolerance)
        out.push_back(t[i].path + " / " + t[j].path);
    }
  }
  return out;
}

// --- projection -----------------------------------------------------------------------------------

/// World (or, for the UI, screen-space) points to output pixels.
struct ScenePainter::Projection {
  const render::OrthoCamera* camera = nullptr;  // null: points are already screen pixels (the UI)
  // Both pointers are borrowed. The camera is a local of PaintWorld and the map is a member of the
  // painter, so a projection must not be kept beyond the pass that made it.
  const ScreenMapping* map = nullptr;

  Vec2 operator()(Vec3 p) const {
    const Vec2 screen = camera != nullptr ? camera->WorldToScreenPoint(p).XY() : p.XY();
    return map->ToOutput(screen);
  }
  /// Output pixels per world unit near `at`.
  float PixelsPerUnit(Vec3 at) const { return Vec2::Distance((*this)(at), (*this)(at + Vec3{1, 0, 0})); }
};

// --- painter ----------------------------------------------------------------------------------------

ScenePainter::ScenePainter(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), texts_(renderer, std::move(fontPath)) {}

// The cached textures belong to the renderer, which is only borrowed here. It has to outlive the
// painter, as SDL frees a renderer's textures together with it.
ScenePainter::~ScenePainter() { ForgetPictures(); }

// The caches go together because they refer to each other: scaled copies are keyed by the address
// of their picture's texture, and `byTexture_` points into `pictures_`. A leftover key could match
// a new texture that happens to get the same address.
void ScenePainter::ForgetPictures() {
  for (auto& [key, scaled] : scaled_)
    if (scaled.texture != nullptr) SDL_DestroyTexture(scaled.texture);
  scaled_.clear();
  for (auto& [name, picture] : pictures_) {
    if (picture.texture != nullptr) SDL_DestroyTexture(picture.texture);
    if (picture.pixels != nullptr) SDL_FreeSurface(picture.pixels);
  }
  pictures_.clear();
  byTexture_.clear();
}

// The folder is fixed at build time by the macro. Without it the path is empty, Picture finds
// nothing and the scene is drawn with placeholder boxes.
std::filesystem::path DefaultArtDir() {
#ifdef BUNKER_DEFAULT_ART_DIR
  return BUNKER_DEFAULT_ART_DIR;
#else
  return {};
#endif
}

SDL_Texture* ScenePainter::Picture(const std::string& name) {
  if (artDir_.empty() || name.empty()) return nullptr;
  // Looked up by name: the file's path is made only the first time a name is asked for.
  if (const auto it = pictures_.find(name); it != pictures_.end()) return it->second.texture;
  LoadedPicture loaded;
  const std::string file = (artDir_ / (name + ".png")).string();
  std::error_code ec;
  // The error code overload reports a bad path as "not a file" and does not throw in the middle of
  // a frame.
  if (std::filesystem::is_regular_file(file, ec)) {
    std::string error;
    if (const std::optional<PixelImage> image = LoadPng(file, &error)) {
      // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is how PixelImage
      // stores them, so no conversion is needed.
      loaded.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
      if (loaded.texture != nullptr) {
        SDL_UpdateTexture(loaded.texture, nullptr, image->rgba.data(), image->width * 4);
        SDL_SetTextureBlendMode(loaded.texture, SDL_BLENDMODE_BLEND);
        // The pixels stay at hand for the picture's large draws (ScaledPicture).
        loaded.pixels = SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGBA32);
        if (loaded.pixels != nullptr) {
          for (int y = 0; y < image->height; ++y) {
            // Copied row by row because a surface's rows may be padded: its pitch can be larger
            // than width * 4.
            std::memcpy(static_cast<std::uint8_t*>(loaded.pixels->pixels) + static_cast<std::ptrdiff_t>(y) * loaded.pixels->pitch,
                        image->rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image->width) * 4,
                        static_cast<std::size_t>(image->width) * 4);
          }
        }
        // Byte 3 is the first alpha and the next ones follow every 4 bytes. The loop stops at the
        // first pixel that is not fully opaque. ScaledPicture uses the result to choose copying
        // over blending.
        loaded.opaque = true;
        for (std::size_t i = 3; i < image->rgba.size() && loaded.opaque; i += 4) loaded.opaque = image->rgba[i] == 255;
      }
    }
  }
  // A missing or broken picture is looked for once.
  const LoadedPicture& kept = pictures_.emplace(name, loaded).first->second;
  // Stores the address of the cached entry, so `pictures_` must be a container whose elements stay
  // where they are as it grows. Failed pictures have no texture and are not entered.
  if (kept.texture != nullptr) byTexture_.emplace(kept.texture, &kept);
  return kept.texture;
}

// Mixes the texture's address, the source part, the target size and the tint. A field added to the
// key should be added here too, or keys that differ only in it all collide.
std::size_t ScenePainter::ScaledKeyHash::operator()(const ScaledKey& k) const {
  std::size_t h = std::hash<const void*>{}(k.picture);
  for (const int v : {k.src.x, k.src.y, k.src.w, k.src.h, k.width, k.height, static_cast<int>(k.tint)})
    h = h * 1000003u ^ static_cast<std::size_t>(static_cast<unsigned>(v));
  return h;
}

// Returns a ready copy of the picture part at the given size and tint, or null when the caller
// should draw the picture directly. Null is a normal answer: it comes on first sight of a key,
// when the cache is full and when SDL cannot make the copy. The cache owns the returned texture.
SDL_Texture* ScenePainter::ScaledPicture(SDL_Texture* picture, const SDL_Rect& src, int width, int height, SDL_Color tint) {
  // Packs the tint into one number for the key. Red 255 with alpha 128 becomes 0xFF000080, so a
  // change of alpha alone asks for a new copy.
  const std::uint32_t tintKey = std::uint32_t{tint.r} << 24 | std::uint32_t{tint.g} << 16 | std::uint32_t{tint.b} << 8 | tint.a;
  const ScaledKey key{picture, src, width, height, tintKey};
  const auto it = scaled_.find(key);
  // The entry starts without a texture but marked as used, so it outlives the sweep at the end of
  // this frame and can be found in the next. Once kMaxScaledPictures is reached, new keys are not
  // even recorded and stay on the direct path until the sweep frees room.
  if (it == scaled_.end()) {
    // Made on the second frame in a row that draws it: a box that grows or fades frame by frame
    // (a popup opening) is drawn directly until it stays as it is.
    if (scaled_.size() < kMaxScaledPictures) scaled_.emplace(key, ScaledEntry{nullptr, true});
    return nullptr;
  }
  // Marked before anything can fail, so the sweep in Paint keeps an entry that is still being
  // asked for.
  it->second.used = true;
  if (it->second.texture != nullptr) return it->second.texture;
  const auto found = byTexture_.find(picture);
  // Without the pixels kept in memory there is nothing to scale from. The entry stays empty and
  // the caller goes on drawing directly.
  if (found == byTexture_.end() || found->second->pixels == nullptr) return nullptr;
  SDL_Surface* pixels = found->second->pixels;
  SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (drawn == nullptr) return nullptr;
  // The same scaled, tinted pixels the renderer's own blit takes from the picture, made once.
  SDL_SetSurfaceColorMod(pixels, tint.r, tint.g, tint.b);
  SDL_SetSurfaceAlphaMod(pixels, tint.a);
  // With blending off, the tinted colour and alpha are written as they are. Blending onto the new,
  // transparent surface would multiply the colour by alpha here and again when the copy is drawn,
  // leaving see-through parts too dark.
  SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
  SDL_Rect from = src;
  SDL_Rect to{0, 0, width, height};
  SDL_Texture* texture = nullptr;
  if (SDL_BlitScaled(pixels, &from, drawn, &to) == 0) texture = SDL_CreateTextureFromSurface(renderer_, drawn);
  // The texture has its own copy of the pixels, so the surface can go whether or not the texture
  // was made.
  SDL_FreeSurface(drawn);
  if (texture == nullptr) return nullptr;
  // An opaque picture drawn opaque is copied over what lies below, not blended.
  SDL_SetTextureBlendMode(texture, found->second->opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // From here the entry owns the texture. The sweep in Paint or ForgetPictures destroys it.
  it->second.texture = texture;
  return texture;
}

namespace {

/// Whether the quad (corners from lower left, clockwise) is an upright box in output pixels.
bool IsUpright(const Vec2 (&corners)[4]) {
  // Depends on the corner order: side 0-1 must be vertical and side 1-2 horizontal. A box mirrored
  // along an axis still passes; one turned by a quarter does not. The tolerance of 0.01 pixel
  // absorbs rounding from the transforms.
  return std::fabs(corners[0].x - corners[1].x) < 0.01f && std::fabs(corners[1].y - corners[2].y) < 0.01f &&
         std::fabs(corners[2].x - corners[3].x) < 0.01f && std::fabs(corners[3].y - corners[0].y) < 0.01f;
}

/// Whether each side of the quad runs along an axis, in any order of the corners.
bool IsAxisAligned(const Vec2 (&corners)[4]) {
  // The corners (0,0), (10,0), (10,20), (0,20) pass here but fail IsUpright, because side 0-1 lies
  // flat. PictureQuad uses that difference to find quarter turns.
  for (int i = 0; i < 4; ++i) {
    const Vec2 d = corners[(i + 1) % 4] - corners[i];
    if (std::fabs(d.x) >= 0.01f && std::fabs(d.y) >= 0.01f) return false;
  }
  return true;
}

/// The texel at `t` (0..1) of a side `size` texels long, when it falls on a texel edge.
std::optional<int> WholeTexel(float t, int size) {
  const float texel = t * static_cast<float>(size);
  const float whole = std::round(texel);
  // A quarter of 64 texels is edge 16 and is accepted; 0.3 of 64 is 19.2 and gives nothing. The
  // small tolerance allows for float rounding in `t`.
  if (std::fabs(texel - whole) > 1e-3f) return std::nullopt;
  return static_cast<int>(whole);
}

}  // namespace

// Tries to draw the picture as a plain rectangle copy. True means the box is dealt with, even if
// it covered no pixel; false means nothing was drawn and PictureQuad has to use triangles.
bool ScenePainter::BlitPicture(SDL_Texture* picture, const Vec2 (&corners)[4], SDL_Color tint, Vec2 uv0, Vec2 uv1) {
  if (!IsUpright(corners)) return false;
  // The box's edges, left to right and top to bottom, with the picture's part at each edge.
  float left = corners[1].x, right = corners[2].x, top = corners[1].y, bottom = corners[0].y;
  float uLeft = uv0.x, uRight = uv1.x, vTop = uv0.y, vBottom = uv1.y;
  // The picture's edges are swapped together with the box's, so each stays with its side. A box
  // and a picture part that are both mirrored cancel out and can still be copied.
  if (left > right) {
    std::swap(left, right);
    std::swap(uLeft, uRight);
  }
  if (top > bottom) {
    std::swap(top, bottom);
    std::swap(vTop, vBottom);
  }
  // A mirrored part goes the triangles' way.
  if (uLeft > uRight || vTop > vBottom) return false;
  int texWidth = 0;
  int texHeight = 0;
  if (SDL_QueryTexture(picture, nullptr, nullptr, &texWidth, &texHeight) != 0) return false;
  const std::optional<int> x0 = WholeTexel(uLeft, texWidth), x1 = WholeTexel(uRight, texWidth);
  const std::optional<int> y0 = WholeTexel(vTop, texHeight), y1 = WholeTexel(vBottom, texHeight);
  // The source rectangle is given in whole texels, so a part that starts or ends inside a texel,
  // or has no width, cannot be shown exactly and is refused.
  if (!x0 || !x1 || !y0 || !y1 || *x1 <= *x0 || *y1 <= *y0) return false;
  // The pixels the renderer fills for the same box given as two triangles: from the pixel of its
  // top-left corner to the pixel before that of its lower-right corner.
  const float px0 = std::floor(left), px1 = std::floor(right), py0 = std::floor(top), py1 = std::floor(bottom);
  if (px1 <= px0 || py1 <= py0) return true;  // covers no pixel centre: nothing to draw
  const SDL_Rect src{*x0, *y0, *x1 - *x0, *y1 - *y0};
  // A box from 10.4 to 20.6 starts at pixel 10 and is 10 wide, covering pixels 10 to 19.
  // Neighbours that share an edge floor it to the same pixel, so they neither overlap nor leave a
  // gap.
  const SDL_FRect dst{px0, py0, px1 - px0, py1 - py0};
  const int width = static_cast<int>(dst.w);
  const int height = static_cast<int>(dst.h);
  // Below the area limit the direct copy is kept. A box the same size as its source needs no
  // scaling, so a stored copy would gain little.
  if (width * height >= kScaledPictureArea && (width != src.w || height != src.h)) {
    // A large box (a background, a panel) is scaled and tinted once and then copied frame after
    // frame: scaling a full-screen picture costs the software renderer milliseconds.
    if (SDL_Texture* scaled = ScaledPicture(picture, src, width, height, tint)) {
      // The copy already holds the tint, so no colour or alpha modulation is set on it.
      SDL_RenderCopyF(renderer_, scaled, nullptr, &dst);
      return true;
    }
  }
  // Modulation is a lasting state of the texture, which is shared by all draws of this picture, so
  // it is set again before each copy.
  SDL_SetTextureColorMod(picture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(picture, tint.a);
  SDL_RenderCopyF(renderer_, picture, &src, &dst);
  return true;
}

void ScenePainter::PictureQuad(SDL_Texture* picture, const Vec2 (&corners)[4], SDL_Color tint, Vec2 uv0, Vec2 uv1) {
  // A fully transparent picture is neither drawn nor counted.
  if (tint.a == 0) return;
  // An upright, unmirrored picture is a scaled blit, many times cheaper than two triangles on the
  // software renderer.
  if (BlitPicture(picture, corners, tint, uv0, uv1)) {
    ++stats_.pictures;
    return;
  }
  // Corners run from lower left clockwise, while `uv0` is the picture's upper left and `uv1` its
  // lower right. Lower left therefore takes uv0.x with uv1.y. Callers mirror a picture by swapping
  // the two uv points, not the corners.
  const std::array<SDL_Vertex, 4> v{{{ToPoint(corners[0]), tint, {uv0.x, uv1.y}},
                                     {ToPoint(corners[1]), tint, {uv0.x, uv0.y}},
                                     {ToPoint(corners[2]), tint, {uv1.x, uv0.y}},
                                     {ToPoint(corners[3]), tint, {uv1.x, uv1.y}}}};
  // The software renderer takes two triangles that make an upright box for a plain copy of the
  // picture, which loses a quarter or three-quarter turn: a box turned so goes as four triangles
  // around its centre, each mapped as it is.
  if (!IsUpright(corners) && IsAxisAligned(corners)) {
    const Vec2 d0 = corners[2] - corners[0];
    const Vec2 d1 = corners[3] - corners[1];
    // The cross product of the diagonals is twice the area. A 10x20 box gives 400, and anything
    // below 1 covers less than half a pixel.
    if (std::fabs(d0.x * d1.y - d0.y * d1.x) < 1.0f) return;  // under half a pixel: nothing shows
    const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
    const std::array<SDL_Vertex, 5> fan{
        {v[0], v[1], v[2], v[3], {ToPoint(centre), tint, {(uv0.x + uv1.x) * 0.5f, (uv0.y + uv1.y) * 0.5f}}}};
    // Vertex 4 is the centre, and each triangle joins it to one side. The texture point there is
    // the middle of the part, so the four triangles continue the same mapping.
    static constexpr int kFan[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};
    SDL_RenderGeometry(renderer_, picture, fan.data(), 5, kFan, 12);
  } else {
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, picture, v.data(), 4, kIndices, 6);
  }
  ++stats_.pictures;
}

Vec2 ScenePainter::OutputSize() const {
  int w = 0;
  int h = 0;
  // If SDL cannot tell the size, 1x1 keeps the later mapping free of division by zero.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {1, 1};
  return {static_cast<float>(w), static_cast<float>(h)};
}

// An explicit size wins, then the first active root canvas that has a size, then the output
// itself. In the last case the scale is 1 and there are no bars.
Vec2 ScenePainter::ScreenSizeFor(const Engine& engine, const PaintOptions& options) const {
  if (options.screenSize && options.screenSize->x > 0 && options.screenSize->y > 0) return *options.screenSize;
  for (const ui::Canvas* canvas : engine.FindObjectsOfType<ui::Canvas>()) {
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas() && canvas->ScreenSize().x > 0 &&
        canvas->ScreenSize().y > 0) {
      return canvas->ScreenSize();
    }
  }
  return OutputSize();
}

void ScenePainter::Paint(Engine& engine, const PaintOptions& options) {
  // The counters and recorded texts describe one frame, so they start empty. OverlappingTexts must
  // be asked after Paint and before the next one.
  stats_ = {};
  labels_ = options.labels;
  const std::filesystem::path art = options.artDir.value_or(DefaultArtDir());
  // Pictures are cached by name relative to the folder, so a new folder makes the cached ones
  // wrong. An option that is set but empty also counts as a change, and turns pictures off.
  if (art != artDir_) {
    ForgetPictures();
    artDir_ = art;
  }
  mapping_ = ScreenMapping::Fit(ScreenSizeFor(engine, options), OutputSize());
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);

  const SDL_Color bars = ToSdl(options.letterbox);
  SDL_SetRenderDrawColor(renderer_, bars.r, bars.g, bars.b, 255);
  SDL_RenderClear(renderer_);
  // Everything of the scene stays inside the screen's area.
  const SDL_Rect screenArea{static_cast<int>(std::lround(mapping_.offset.x)), static_cast<int>(std::lround(mapping_.offset.y)),
                            static_cast<int>(std::lround(mapping_.screen.x * mapping_.scale)),
                            static_cast<int>(std::lround(mapping_.screen.y * mapping_.scale))};
  const SDL_Color back = ToSdl(options.background);
  SDL_SetRenderDrawColor(renderer_, back.r, back.g, back.b, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRect(renderer_, &screenArea);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The screen area is the bottom of the clip stack. Masks cut it further and return to it when
  // they are done, so nothing of the scene reaches the bars.
  clips_.push_back(screenArea);
  SDL_RenderSetClipRect(renderer_, &screenArea);

  PaintWorld(engine);
  PaintUi(engine);

  // Debug buttons are placed in output pixels and may lie over the bars, so the scene's clip is
  // lifted first.
  clips_.clear();
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (options.debugButtons != nullptr) PaintDebugButtons(*options.debugButtons);
  // Has to follow the last text of the frame, and the debug buttons draw text too.
  texts_.EndFrame();
  // Scaled pictures not drawn in this frame go.
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (!it->second.used) {
      if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
      it = scaled_.erase(it);
    } else {
      // Clearing the mark gives the entry one more frame. If ScaledPicture does not set it again
      // by then, the next sweep removes the entry, so the cache follows what is on screen.
      it->second.used = false;
      ++it;
    }
  }
}

// --- primitives ---------------------------------------------------------------------------------------

void ScenePainter::FillQuad(const Vec2 (&corners)[4], SDL_Color color) {
  if (color.a == 0) return;
  // Upright boxes (nearly everything) take the renderer's fast rectangle fill.
  if (IsUpright(corners)) {
    // Taking the smaller and larger of two opposite corners gives a positive size for mirrored
    // boxes too.
    const float x0 = std::min(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y);
    const SDL_FRect box{x0, y0, std::max(corners[0].x, corners[2].x) - x0, std::max(corners[0].y, corners[2].y) - y0};
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    // An opaque fill needs no blending, which the software renderer does pixel by pixel.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &box);
    // Blending is the state the other drawing code expects for the rest of the frame. Left off,
    // later see-through fills would overwrite what lies below.
    if (color.a == 255) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return;
  }
  std::array<SDL_Vertex, 4> v{};
  for (int i = 0; i < 4; ++i) v[static_cast<std::size_t>(i)] = {ToPoint(corners[i]), color, {0, 0}};
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, kIndices, 6);
}

// Draws `thickness` rings, the first on the box's edge and the others inside it, so a thicker
// border does not spread over the neighbours.
void ScenePainter::OutlineQuad(const Vec2 (&corners)[4], SDL_Color color, int thickness) {
  if (color.a == 0) return;
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  for (int t = 0; t < thickness; ++t) {
    // Each further ring moves one pixel inward along the corner's diagonal.
    SDL_FPoint ring[5];
    for (int i = 0; i < 4; ++i) {
      // On a square box the direction to the centre is (0.707, 0.707), so the factor 1.414 moves
      // ring 1 by exactly (1, 1).
      const Vec2 in = (centre - corners[i]).Normalized() * (static_cast<float>(t) * 1.41421356f);
      ring[i] = ToPoint(corners[i] + in);
    }
    // Four sides drawn as one line need five points, with the first one repeated to close the
    // ring.
    ring[4] = ring[0];
    SDL_RenderDrawLinesF(renderer_, ring, 5);
  }
}

void ScenePainter::Label(std::string_view name, const Vec2 (&corners)[4], SDL_Color fill) {
  if (!labels_ || name.empty()) return;
  // Measured along the top and left sides, so a turned box gives its real size. The label itself
  // is drawn level at the centre.
  const float width = Vec2::Distance(corners[1], corners[2]);
  const float height = Vec2::Distance(corners[0], corners[1]);
  if (height < 12.0f || width < 24.0f) return;
  // A name wider than its box is drawn smaller; when even the smallest size spills over the box's
  // neighbours, its leading words go first ("Icon_Guan_Yu" becomes "Guan_Yu"), as the tail names
  // the thing; a name that never fits is left out.
  const int largest = static_cast<int>(std::clamp(height * 0.4f, 8.0f, 16.0f));
  // The height sets the starting size: a 30 pixel high box starts at 12, and the limits are 8 and
  // 16.
  int size = largest;
  SDL_Point extent = texts_.Measure(name, size);
  // Each pass either lowers the size or removes leading words, so the loop ends. After a cut the
  // size starts again from the largest, as the shorter name may fit at full size.
  while (static_cast<float>(extent.x) > width - 2.0f) {
    if (size > 8) {
      extent = texts_.Measure(name, --size);
      continue;
    }
    const std::size_t cut = name.find_first_of("_/ ");
    // No separator, or one at the very end, leaves nothing to cut down to, so the name is not
    // drawn.
    if (cut == std::string_view::npos || cut + 1 >= name.size()) return;
    name.remove_prefix(cut + 1);
    size = largest;
    extent = texts_.Measure(name, size);
  }
  const Vec2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  ++stats_.names;
  // Dark ink goes on light fills and light ink on dark ones. Callers that draw a real picture pass
  // a dark grey as `fill`, which selects light ink.
  const SDL_Color ink = Luminance(fill) > 0.55f ? SDL_Color{20, 20, 20, 220} : SDL_Color{245, 245, 245, 230};
  texts_.Draw(name, centre.x - static_cast<float>(extent.x) * 0.5f, centre.y - static_cast<float>(extent.y) * 0.5f, size,
              TTF_STYLE_NORMAL, ink);
}

// Marks recorded texts that a newly drawn box hides. Drawing goes from back to front, so the list
// holds texts drawn earlier, which lie below. A text counts as hidden when the middle of its box
// is inside the bounds of this one and the box is at least about half opaque (alpha 128 or more).
void ScenePainter::CoverTexts(const Vec2 (&corners)[4], std::uint8_t alpha) {
  if (alpha < 128 || stats_.drawnTexts.empty()) return;
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vec2& c : corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  for (DrawnText& t : stats_.drawnTexts) {
    const float cx = static_cast<float>(t.box.x) + static_cast<float>(t.box.w) * 0.5f;
    const float cy = static_cast<float>(t.box.y) + static_cast<float>(t.box.h) * 0.5f;
    if (cx >= minX && cx <= maxX && cy >= minY && cy <= maxY) t.covered = true;
  }
}

// --- world ------------------------------------------------------------------------------------------

void ScenePainter::PaintWorld(Engine& engine) {
  render::CameraComponent* main = render::CameraComponent::FindMain(engine);
  // Nothing else depends on the world pass, so the interface is still painted after this return.
  if (main == nullptr) return;  // a scene without a camera shows no world, as on a device
  // The camera is seen on the painted screen, whatever screen size the game gave it.
  render::OrthoCamera camera = main->Get();
  // `camera` is a copy, so setting the painted screen's size here leaves the game's own camera as
  // it was.
  camera.SetScreenSize(static_cast<int>(std::lround(mapping_.screen.x)), static_cast<int>(std::lround(mapping_.screen.y)));
  const Projection proj{&camera, &mapping_};

  struct Entry {
    render::SortKey key;
    std::size_t index;
    render::Renderer* renderer;
  };
  std::vector<Entry> entries;
  for (render::Renderer* r : engine.FindObjectsOfType<render::Renderer>()) {
    // Renderers below a canvas are left to the interface pass, which draws them with screen
    // coordinates in tree order.
    if (!r->IsDrawn() || UnderCanvas(*r->GetObject())) continue;
    entries.push_back({r->GetSortKey(), entries.size(), r});
  }
  // Sorting layer, then order, then the order inside a sorting group; ties keep the tree order.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // A later key counts only when the earlier ones are equal: layer rank 1 with order 0 is drawn
    // over layer rank 0 with order 100.
    if (a.key.layerRank != b.key.layerRank) return a.key.layerRank < b.key.layerRank;
    if (a.key.order != b.key.order) return a.key.order < b.key.order;
    return a.key.innerOrder < b.key.innerOrder;
  });
  for (const Entry& e : entries) PaintRenderer(*e.renderer, proj);
}

namespace {

/// Corners of a centred, turned rectangle in a bone's space, carried to skeleton space.
void AttachmentCorners(const anim::Bone& bone, const anim::RegionAttachment& a, Vec2 (&out)[4]) {
  const float rad = a.rotation * 3.14159265f / 180.0f;
  const float cs = std::cos(rad);
  const float sn = std::sin(rad);
  const float hw = a.width * 0.5f;
  const float hh = a.height * 0.5f;
  // Lower left, upper left, upper right, lower right: the order IsUpright and PictureQuad expect.
  // Another order would turn or mirror the part's picture.
  const Vec2 local[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
  for (int i = 0; i < 4; ++i) {
    // The part is turned about its own centre first and only then moved by its offset. The bone's
    // transform comes last and carries it along with the skeleton.
    const Vec2 turned{local[i].x * cs - local[i].y * sn + a.x, local[i].x * sn + local[i].y * cs + a.y};
    out[i] = bone.LocalToWorld(turned);
  }
}

}  // namespace

// Draws one renderer by finding its real type; the first match draws and returns. It serves both
// passes, since `proj` decides whether points go through the camera or are already screen pixels.
// A type without a branch here draws nothing.
void ScenePainter::PaintRenderer(Component& component, const Projection& proj) {
  Object& object = *component.GetObject();
  const auto place = [&](Vec2 local) { return proj(object.TransformPoint({local.x, local.y, 0.0f})); };

  if (auto* sprite = dynamic_cast<render::SpriteRenderer*>(&component)) {
    if (sprite->sprite.empty() || sprite->color.a <= 0.0f) return;
    const Vec2 s = sprite->DrawnSize();
    // Flipping mirrors the pivot as well, so the box turns over around the object's position. A
    // pivot of 0.25 becomes 0.75 and the box then starts 0.75 of its width to the left.
    const float px = sprite->flipX ? 1.0f - sprite->pivot.x : sprite->pivot.x;
    const float py = sprite->flipY ? 1.0f - sprite->pivot.y : sprite->pivot.y;
    const float x0 = -px * s.x;
    const float y0 = -py * s.y;
    const Vec2 corners[4] = {place({x0, y0}), place({x0, y0 + s.y}), place({x0 + s.x, y0 + s.y}), place({x0 + s.x, y0})};
    if (SDL_Texture* picture = Picture(sprite->sprite)) {
      // A flipped axis runs from 1 to 0. BlitPicture refuses mirrored parts, so flipped sprites of
      // an upright object are drawn as triangles.
      const Vec2 uv0{sprite->flipX ? 1.0f : 0.0f, sprite->flipY ? 1.0f : 0.0f};
      PictureQuad(picture, corners, ToSdl(FromRender(sprite->color)), uv0, {1.0f - uv0.x, 1.0f - uv0.y});
      Label(ShortName(sprite->sprite), corners, {40, 40, 40, 255});
      ++stats_.worldRenderers;
      return;
    }
    // Without a picture the name's colour is multiplied by the sprite's own, so tinting and fading
    // still show on the placeholder.
    const SDL_Color fill = ToSdl(Multiply(PlaceholderColor(sprite->sprite), FromRender(sprite->color)));
    FillQuad(corners, fill);
    OutlineQuad(corners, {0, 0, 0, static_cast<std::uint8_t>(fill.a / 2)});
    Label(ShortName(sprite->sprite), corners, fill);
    ++stats_.worldRenderers;
    return;
  }

  if (auto* shadow = dynamic_cast<anim::SkeletonShadow*>(&component)) {
    const anim::SkeletonAnimation* source = shadow->Source();
    if (source == nullptr || !source->IsValid()) return;
    const anim::Skeleton& sk = source->GetSkeleton();
    // The skeleton's alpha fades the shadow too, so the two disappear together.
    const SDL_Color ink = ToSdl(FromRender(shadow->color), sk.color.a);
    // Slots are painted in list order, so later parts lie over earlier ones. Empty slots, missing
    // attachments and bones outside the list are passed over, and the other parts still appear.
    for (std::size_t i = 0; i < sk.Slots().size(); ++i) {
      const anim::Slot& slot = sk.Slots()[i];
      if (slot.attachment.empty() || slot.data == nullptr) continue;
      const anim::RegionAttachment* att = sk.GetAttachment(static_cast<int>(i), slot.attachment);
      if (att == nullptr || slot.data->bone < 0 || static_cast<std::size_t>(slot.data->bone) >= sk.Bones().size()) continue;
      Vec2 c[4];
      AttachmentCorners(sk.Bones()[static_cast<std::size_t>(slot.data->bone)], *att, c);
      const Vec2 corners[4] = {place(c[0]), place(c[1]), place(c[2]), place(c[3])};
      FillQuad(corners, ink);
    }
    ++stats_.worldRenderers;
    return;
  }

  if (auto* skeleton = dynamic_cast<anim::SkeletonAnimation*>(&component)) {
    // A skeleton in the interface has its own scale from skeleton units to screen units. It is
    // applied before the object's transform; for other skeletons it stays 1.
    float unit = 1.0f;
    if (auto* graphic = dynamic_cast<anim::SkeletonGraphic*>(skeleton)) unit = graphic->meshScale;
    const auto placeSk = [&](Vec2 p) { return place(p * unit); };
    if (!skeleton->IsValid()) {
      // No skeleton file: a labelled box where it stands.
      const Vec2 corners[4] = {placeSk({-0.5f, 0}), placeSk({-0.5f, 1}), placeSk({0.5f, 1}), placeSk({0.5f, 0})};
      OutlineQuad(corners, {255, 120, 120, 255}, 2);
      Label(skeleton->skeletonName.empty() ? std::string_view("skeleton") : std::string_view(skeleton->skeletonName), corners,
            {40, 40, 40, 255});
      ++stats_.worldRenderers;
      return;
    }
    const anim::Skeleton& sk = skeleton->GetSkeleton();
    for (std::size_t i = 0; i < sk.Slots().size(); ++i) {
      const anim::Slot& slot = sk.Slots()[i];
      if (slot.attachment.empty() || slot.data == nullptr) continue;
      const anim::RegionAttachment* att = sk.GetAttachment(static_cast<int>(i), slot.attachment);
      if (att == nullptr || slot.data->bone < 0 || static_cast<std::size_t>(slot.data->bone) >= sk.Bones().size()) continue;
      Vec2 c[4];
      AttachmentCorners(sk.Bones()[static_cast<std::size_t>(slot.data->bone)], *att, c);
      const Vec2 corners[4] = {placeSk(c[0]), placeSk(c[1]), placeSk(c[2]), placeSk(c[3])};
      // The alphas of part, slot and skeleton multiply, so fading any of the three fades the part.
      const SDL_Color fill = ToSdl(FromRender(att->color * slot.color * sk.color));
      // A part's picture is named after the part ("Skeleton/head"), drawn in the part's colour.
      if (SDL_Texture* picture = Picture("Skeleton/" + slot.attachment)) {
        PictureQuad(picture, corners, fill);
        continue;
      }
      FillQuad(corners, fill);
      OutlineQuad(corners, {0, 0, 0, static_cast<std::uint8_t>(fill.a / 3)});
    }
    const std::uint8_t dotAlpha = ToByte(sk.color.a);
    // The bone dots are a working aid: they appear with labels on, or when no art folder is set
    // and everything is a placeholder.
    if (labels_ || artDir_.empty()) {
      SDL_SetRenderDrawColor(renderer_, 255, 230, 90, dotAlpha);
      for (const anim::Bone& bone : sk.Bones()) {
        const Vec2 p = placeSk({bone.worldX, bone.worldY});
        const SDL_FRect dot{p.x - 2.0f, p.y - 2.0f, 4.0f, 4.0f};
        SDL_RenderFillRectF(renderer_, &dot);
      }
    }
    if (labels_ && !skeleton->skeletonName.empty() && dotAlpha > 0) {
      ++stats_.names;
      const anim::Bounds b = sk.GetBounds();
      // The name stands above the top middle of the skeleton's bounds. Output y grows downwards,
      // so its height and a gap of 2 pixels are subtracted.
      const Vec2 top = placeSk({b.x + b.width * 0.5f, b.y + b.height});
      const SDL_Point extent = texts_.Measure(skeleton->skeletonName, 12);
      texts_.Draw(skeleton->skeletonName, top.x - static_cast<float>(extent.x) * 0.5f, top.y - static_cast<float>(extent.y) - 2.0f,
                  12, TTF_STYLE_NORMAL, {255, 255, 255, dotAlpha});
    }
    ++stats_.worldRenderers;
    return;
  }

  if (auto* particles = dynamic_cast<render::ParticleSystemComponent*>(&component)) {
    const render::ParticleSystem& sys = particles->system;
    const render::EmitterTransform& et = sys.GetEmitterTransform();
    // In local space particle positions are relative to the emitter, so its scale, turn and
    // position are applied here, in that order. In world space they are final already and stay put
    // when the emitter moves.
    const bool local = sys.main.simulationSpace == render::SimulationSpace::Local;
    const float rad = et.rotationZ * 3.14159265f / 180.0f;
    const float cs = std::cos(rad);
    const float sn = std::sin(rad);
    // Measured once at the emitter and used for the whole system, which spares two projections per
    // particle.
    const float ppu = proj.PixelsPerUnit(et.position);
    // Every dot of the system goes to the renderer in one batch of triangles, each a round dot
    // when the pictures have one ("Eff/Particle"), else a square.
    SDL_Texture* dot = Picture("Eff/Particle");
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(sys.Particles().size() * 4);
    indices.reserve(sys.Particles().size() * 6);
    for (const render::Particle& p : sys.Particles()) {
      Vec3 at = p.position;
      float size = sys.CurrentSize(p).x;
      if (local) {
        const float lx = at.x * et.scale.x;
        const float ly = at.y * et.scale.y;
        at = {et.position.x + lx * cs - ly * sn, et.position.y + lx * sn + ly * cs, et.position.z + at.z};
        // A mirrored emitter has a negative scale; the absolute value keeps the size positive.
        size *= std::fabs(et.scale.x);
      }
      const SDL_Color c = ToSdl(FromRender(sys.CurrentColor(p)));
      if (c.a == 0) continue;
      const Vec2 o = proj(at);
      // Dots are kept between 2 and 48 pixels across. A size of 0.1 at 100 pixels per unit gives
      // 10, so `half` is 5.
      const float half = std::clamp(size * ppu, 2.0f, 48.0f) * 0.5f;
      // Taken before the four corners are added, so the indices point at this particle's own
      // vertices. Skipped transparent particles therefore leave no gap.
      const int base = static_cast<int>(vertices.size());
      vertices.push_back({{o.x - half, o.y + half}, c, {0, 1}});
      vertices.push_back({{o.x - half, o.y - half}, c, {0, 0}});
      vertices.push_back({{o.x + half, o.y - half}, c, {1, 0}});
      vertices.push_back({{o.x + half, o.y + half}, c, {1, 1}});
      indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      ++stats_.particles;
    }
    if (!vertices.empty()) {
      SDL_RenderGeometry(renderer_, dot, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    }
    ++stats_.worldRenderers;
    return;
  }

  // Lines and trails: a band per segment with the width and colour of its two ends.
  const auto band = [&](const std::vector<Vec3>& points, const std::vector<float>& widths, const std::vector<SDL_Color>& colors) {
    // Writing the test as i + 1 < size also covers an empty list, where size - 1 would wrap. The
    // three lists must be equally long, with widths already in output pixels.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec2 a = proj(points[i]);
      const Vec2 b = proj(points[i + 1]);
      const Vec2 dir = (b - a).Normalized();
      // Two points at the same place give no direction to widen across, so that segment is left
      // out.
      if (dir.SqrLength() == 0.0f) continue;
      const Vec2 n{-dir.y, dir.x};
      // Half the width goes to each side of the line. The minimum of 0.5 keeps thin lines at least
      // one pixel wide.
      const float wa = std::max(widths[i] * 0.5f, 0.5f);
      const float wb = std::max(widths[i + 1] * 0.5f, 0.5f);
      std::array<SDL_Vertex, 4> v{{{ToPoint(a + n * wa), colors[i], {0, 0}},
                                   {ToPoint(b + n * wb), colors[i + 1], {0, 0}},
                                   {ToPoint(b - n * wb), colors[i + 1], {0, 0}},
                                   {ToPoint(a - n * wa), colors[i], {0, 0}}}};
      static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer_, nullptr, v.data(), 4, kIndices, 6);
      if (i > 0 && colors[i].a == 255) {
        // A square over the joint closes the notch between two turned bands (opaque ones only:
        // a see-through band would show the overlap).
        const Vec2 corners[4] = {{a.x - wa * 0.7f, a.y + wa * 0.7f}, {a.x - wa * 0.7f, a.y - wa * 0.7f},
                                 {a.x + wa * 0.7f, a.y - wa * 0.7f}, {a.x + wa * 0.7f, a.y + wa * 0.7f}};
        FillQuad(corners, colors[i]);
      }
    }
  };

  if (auto* line = dynamic_cast<render::LineRenderer*>(&component)) {
    const int n = line->PositionCount();
    if (n < 2) return;
    std::vector<Vec3> points;
    std::vector<float> widths;
    std::vector<SDL_Color> colors;
    // A closed line visits its first point again at the end, through i % n. Four points give five
    // entries, with `t` at 0, 0.25, 0.5, 0.75 and 1, so width and colour run over the closing side
    // too.
    const int total = line->loop ? n + 1 : n;
    for (int i = 0; i < total; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(total - 1);
      points.push_back(line->GetWorldPosition(i % n));
      widths.push_back(line->WidthAt(t) * proj.PixelsPerUnit(points.back()));
      colors.push_back(ToSdl(FromRender(line->ColorAt(t))));
    }
    band(points, widths, colors);
    ++stats_.worldRenderers;
    return;
  }

  if (auto* trail = dynamic_cast<render::TrailRenderer*>(&component)) {
    const auto& pts = trail->Points();
    // Two points are needed for a band, and this also keeps the division by `last` away from zero.
    if (pts.size() < 2) return;
    std::vector<Vec3> points;
    std::vector<float> widths;
    std::vector<SDL_Color> colors;
    const float last = static_cast<float>(pts.size() - 1);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      // The points are stored oldest first while the width and colour curves start at the head.
      // With five points, index 0 gets 1 and index 4 gets 0.
      const float t = 1.0f - static_cast<float>(i) / last;  // 0 at the head (newest), 1 at the tail
      points.push_back(pts[i].position);
      widths.push_back(trail->WidthAt(t) * proj.PixelsPerUnit(pts[i].position));
      colors.push_back(ToSdl(FromRender(trail->colorGradient.Evaluate(t))));
    }
    band(points, widths, colors);
    ++stats_.worldRenderers;
    return;
  }

  if (auto* meshRenderer = dynamic_cast<render::MeshRenderer*>(&component)) {
    const render::Mesh* mesh = meshRenderer->mesh.get();
    if (mesh == nullptr || !mesh->IsValid() || mesh->triangles.empty()) return;
    if (meshRenderer->SharedMaterial() != nullptr && meshRenderer->SharedMaterial()->shader == "Bunker/AreaDraw") {
      // A range marker: the shape filled with "_FillColor", its outline "_DashCount" dashes of
      // "_LineWidth" in "_LineColor"; sizes in world units from "_HalfSize".
      const render::Material& m = meshRenderer->GetMaterial();
      const render::Vec4 half = m.GetVector("_HalfSize");
      const bool rect = m.GetFloat("_Shape") >= 0.5f;
      // At least four dashes, which also gives a round marker no fewer than 16 steps.
      const int dashes = std::max(4, static_cast<int>(m.GetFloat("_DashCount")));
      const Vec3 c = object.Position();
      const float turn = object.Rotation() * 3.14159265f / 180.0f;
      // Turns a point about the object's position. The object's scale is left out on purpose of
      // the units: the half sizes are in world units already.
      const auto at = [&](float x, float y) {
        return Vec3{c.x + x * std::cos(turn) - y * std::sin(turn), c.y + x * std::sin(turn) + y * std::cos(turn), c.z};
      };
      // The outline as a closed path, one point per step of the perimeter.
      const int steps = dashes * 4;
      std::vector<Vec3> ring;
      ring.reserve(static_cast<std::size_t>(steps) + 1);
      for (int i = 0; i <= steps; ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(steps);
        if (!rect) {
          const float a = u * 6.2831853f;
          ring.push_back(at(half.x * std::cos(a), half.y * std::sin(a)));
          continue;
        }
        // `d` is the distance walked along the edge from the lower left corner, counter-clockwise.
        // Half sizes 2 and 1 give w = 4, h = 2 and a perimeter of 12; at u = 0.5, d is 6, the
        // third case, and the point is the upper right corner (2, 1).
        const float w = 2.0f * half.x, h = 2.0f * half.y, d = u * 2.0f * (w + h);
        if (d < w) ring.push_back(at(-half.x + d, -half.y));
        else if (d < w + h) ring.push_back(at(half.x, -half.y + (d - w)));
        else if (d < 2 * w + h) ring.push_back(at(half.x - (d - w - h), half.y));
        else ring.push_back(at(-half.x, half.y - (d - 2 * w - h)));
      }
      const SDL_Color fill = ToSdl(FromRender(m.GetColor("_FillColor")));
      std::vector<SDL_Vertex> fan;
      std::vector<int> idx;
      fan.push_back({ToPoint(proj(c)), fill, {0, 0}});
      for (const Vec3& p : ring) fan.push_back({ToPoint(proj(p)), fill, {0, 0}});
      // Vertex 0 is the centre, and each triangle joins it to two neighbouring ring points. The
      // ring's last point repeats its first, so the fan closes without an extra triangle.
      for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
      SDL_RenderGeometry(renderer_, nullptr, fan.data(), static_cast<int>(fan.size()), idx.data(), static_cast<int>(idx.size()));
      const SDL_Color lineColor = ToSdl(FromRender(m.GetColor("_LineColor")));
      const float width = m.GetFloat("_LineWidth") * proj.PixelsPerUnit(c);
      for (int k = 0; k < dashes; ++k) {  // each dash is the first half of its period
        // Four steps make one period and three points cover two of them, so dash and gap are
        // equally long. The last dash ends before the ring does, so the copy stays in range.
        std::vector<Vec3> dash(ring.begin() + k * 4, ring.begin() + k * 4 + 3);
        band(dash, std::vector<float>(dash.size(), width), std::vector<SDL_Color>(dash.size(), lineColor));
      }
      ++stats_.worldRenderers;
      return;
    }
    const render::Color tint =
        meshRenderer->SharedMaterial() != nullptr ? meshRenderer->SharedMaterial()->GetColor("_Color") : render::Color::White();
    std::vector<SDL_Vertex> v;
    v.reserve(mesh->vertices.size());
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
      // A mesh without colours is drawn white times the tint. If it has colours, there must be one
      // for each vertex, as they are read by the same index.
      const render::Color c = (mesh->colors.empty() ? render::Color::White() : mesh->colors[i]) * tint;
      v.push_back({ToPoint(proj(object.TransformPoint(mesh->vertices[i]))), ToSdl(FromRender(c)), {0, 0}});
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), mesh->triangles.data(),
                       static_cast<int>(mesh->triangles.size()));
    ++stats_.worldRenderers;
    return;
  }
}

// --- user interface ---------------------------------------------------------------------------------

void ScenePainter::PaintUi(Engine& engine) {
  // Layers as the touches see them: root canvases and nested canvases with their own order,
  // lowest order first; inside a layer later in the tree draws later, on top.
  std::vector<ui::Canvas*> layers;
  for (ui::Canvas* c : engine.FindObjectsOfType<ui::Canvas>()) {
    // A nested canvas without its own sorting is not a layer; it is painted as part of the tree it
    // stands in.
    if (c->IsActiveAndEnabled() && (c->IsRootCanvas() || c->overrideSorting)) layers.push_back(c);
  }
  std::stable_sort(layers.begin(), layers.end(),
                   [](const ui::Canvas* a, const ui::Canvas* b) { return a->EffectiveSortingOrder() < b->EffectiveSortingOrder(); });
  const Projection proj{nullptr, &mapping_};
  // The flag tells PaintUiObject that this canvas is the start of a layer. Without it, a nested
  // canvas with its own order would skip itself and never be drawn.
  for (ui::Canvas* c : layers) PaintUiObject(*c->GetObject(), true, proj);
}

// Paints an object, then its children, so children lie on top and later siblings cover earlier
// ones. An inactive object hides its whole subtree.
void ScenePainter::PaintUiObject(Object& object, bool isLayerRoot, const Projection& proj) {
  if (!object.ActiveInHierarchy()) return;
  if (!isLayerRoot) {
    // Such a canvas is a layer of its own and PaintUi paints it at its place in the order. Going
    // on here would draw it twice.
    if (const auto* c = object.GetComponent<ui::Canvas>(); c != nullptr && c->IsActiveAndEnabled() && c->overrideSorting) return;
  }
  const ui::RectTransform* rect = object.GetComponent<ui::RectTransform>();
  Vec2 corners[4];
  if (rect != nullptr) {
    Vec3 world[4];
    rect->GetWorldCorners(world);
    for (int i = 0; i < 4; ++i) corners[i] = proj(world[i]);
  }

  // A mask clips its children (and its own graphic) to its rectangle.
  const ui::Mask* mask = object.GetComponent<ui::Mask>();
  // Clipping needs a rectangle, so a mask on an object without one has no effect.
  const bool masking = mask != nullptr && mask->IsActiveAndEnabled() && rect != nullptr;
  if (masking) {
    // SDL clips to upright rectangles only, so a turned mask uses the bounds of its four corners.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, c.y);
      maxY = std::max(maxY, c.y);
    }
    // Rounded outwards so that partly covered pixels are kept: edges at 10.4 and 20.2 give a start
    // of 10 and a width of 11.
    const SDL_Rect own{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)),
                       static_cast<int>(std::ceil(maxX) - std::floor(minX)), static_cast<int>(std::ceil(maxY) - std::floor(minY))};
    // Cutting with the clip in force means a nested mask can only narrow it. The entry must be
    // popped at the end of this call, so no return may be added between here and there.
    clips_.push_back(clips_.empty() ? own : Intersect(clips_.back(), own));
    SDL_RenderSetClipRect(renderer_, &clips_.back());
  }

  const float alpha = ui::GroupAlpha(&object);
  const bool drawOwnGraphic = !masking || mask->showMaskGraphic;
  // Components are drawn in their order on the object. The special graphic types are tested before
  // the general Graphic, which would otherwise take them as plain coloured boxes.
  for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
    Component* component = object.GetComponentAt(i);
    if (component == nullptr || !component->IsActiveAndEnabled()) continue;
    if (auto* text = dynamic_cast<ui::Text*>(component)) {
      if (rect == nullptr || !drawOwnGraphic) continue;
      ++stats_.uiGraphics;
      ++stats_.texts;
      const std::vector<ui::PlacedGlyph> glyphs = text->Layout();
      if (glyphs.empty()) continue;
      const std::vector<ui::TextRun> runs = text->Runs();
      // Carries any resizing of the text as a whole over to the runs, which have font sizes of
      // their own. The test avoids dividing by a zero font size.
      const float sizeRatio = text->fontSize > 0 ? text->EffectiveFontSize() / text->fontSize : 1.0f;
      // The output length of one local unit upwards. It takes in the object's scale and the screen
      // mapping, so fonts are opened at the size they appear.
      const float ppu = Vec2::Distance(proj(object.TransformPoint({0, 0, 0})), proj(object.TransformPoint({0, 1, 0})));
      const float anchorX = ui::AnchorX(text->alignment);
      // One line at a time: stretches of one run are measured with the real font and the line is
      // placed at the engine's alignment point, so centred texts stay centred.
      struct Piece {
        std::string text;
        int run;
        int pixelSize;
        int style;
      };
      std::size_t g = 0;
      int drawnTextLines = 0;
      // The inner loop moves `g` past all glyphs of a line, so each pass handles one line and
      // always makes progress.
      while (g < glyphs.size()) {
        const int line = glyphs[g].line;
        std::vector<Piece> pieces;
        const float x0 = glyphs[g].box.x;
        float x1 = x0;
        const ui::Rect lineBox = glyphs[g].box;
        for (; g < glyphs.size() && glyphs[g].line == line; ++g) {
          const ui::PlacedGlyph& pg = glyphs[g];
          x1 = pg.box.XMax();
          // A line break still sets the right edge above but adds no character to draw.
          if (pg.code == U'\n') continue;
          // A new piece starts where the run changes, because a piece is drawn with one size,
          // style and colour.
          if (pieces.empty() || pieces.back().run != pg.run) {
            // A glyph whose run number is outside the list falls back to the text's own size and
            // plain style.
            const ui::TextRun* run = pg.run >= 0 && static_cast<std::size_t>(pg.run) < runs.size() ? &runs[static_cast<std::size_t>(pg.run)] : nullptr;
            const float size = (run != nullptr ? run->size : text->fontSize) * sizeRatio;
            int style = TTF_STYLE_NORMAL;
            if (run != nullptr) {
              style |= run->bold ? TTF_STYLE_BOLD : 0;
              style |= run->italic ? TTF_STYLE_ITALIC : 0;
              style |= run->underline ? TTF_STYLE_UNDERLINE : 0;
              style |= run->strike ? TTF_STYLE_STRIKETHROUGH : 0;
            }
            pieces.push_back({{}, pg.run, static_cast<int>(std::lround(size * ppu)), style});
          }
          utf8::append(static_cast<std::uint32_t>(pg.code), std::back_inserter(pieces.back().text));
        }
        // A line that holds nothing but a break has no pieces. `g` is already on the next line, so
        // going on is enough.
        if (pieces.empty()) continue;
        int realWidth = 0;
        int realHeight = 0;
        std::vector<SDL_Point> extents;
        const auto measure = [&] {
          realWidth = 0;
          realHeight = 0;
          extents.clear();
          for (const Piece& p : pieces) {
            extents.push_back(texts_.Measure(p.text, p.pixelSize, p.style));
            realWidth += extents.back().x;
            realHeight = std::max(realHeight, extents.back().y);
          }
        };
        measure();
        // The real font can be wider than the layout's estimate: a line that would spill out of
        // its rectangle (over its neighbours) is drawn smaller until it fits.
        const float boxWidth = rect != nullptr ? Vec2::Distance(corners[1], corners[2]) : 0.0f;
        for (int tries = 0; tries < 4 && boxWidth > 8.0f && static_cast<float>(realWidth) > boxWidth; ++tries) {
          const float shrink = boxWidth / static_cast<float>(realWidth);
          for (Piece& p : pieces) {
            const int smaller = static_cast<int>(std::floor(static_cast<float>(p.pixelSize) * shrink));
            p.pixelSize = std::min(p.pixelSize, std::max(4, smaller));
          }
          measure();
        }
        const Vec2 left = proj(object.TransformPoint({x0, lineBox.YMax(), 0}));
        const Vec2 right = proj(object.TransformPoint({x1, lineBox.YMax(), 0}));
        const Vec2 bottom = proj(object.TransformPoint({x0, lineBox.YMin(), 0}));
        // Places the real text at the same alignment point as the layout's line. For a line from
        // 100 to 200 with anchor 0.5 and a real width of 80, the point is 150 and the text starts
        // at 110.
        float x = left.x + (right.x - left.x) * anchorX - static_cast<float>(realWidth) * anchorX;
        const float lineHeight = bottom.y - left.y;
        // The real height is centred in the layout's line; if the font is taller, it sticks out
        // equally above and below.
        const float y = left.y + (lineHeight - static_cast<float>(realHeight)) * 0.5f;
        if (alpha > 0.0f && realWidth > 0) {
          // The ink of the line (its pixel height less the font's empty leading), inside the clip.
          SDL_Rect ink{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y + static_cast<float>(realHeight) * 0.12f)),
                       realWidth, static_cast<int>(std::lround(static_cast<float>(realHeight) * 0.76f))};
          // Cut to the visible part, so text hidden by a mask is not reported as overlapping.
          if (!clips_.empty()) ink = Intersect(ink, clips_.back());
          if (ink.w > 0 && ink.h > 0) {
            // A text gets one record for all its lines: the first visible line adds it, and later
            // ones widen its box.
            if (drawnTextLines == 0) {
              stats_.drawnTexts.push_back({object.Path(), ink});
            } else {
              SDL_UnionRect(&stats_.drawnTexts.back().box, &ink, &stats_.drawnTexts.back().box);
            }
            ++drawnTextLines;
          }
        }
        for (std::size_t k = 0; k < pieces.size(); ++k) {
          // A negative run number turns into a huge unsigned one, fails the range test and falls
          // back to the text's colour.
          const ui::TextRun* run = static_cast<std::size_t>(pieces[k].run) < runs.size() ? &runs[static_cast<std::size_t>(pieces[k].run)] : nullptr;
          const ui::Color color = run != nullptr ? run->color : text->color;
          // Shorter pieces are moved down by the height they lack, so pieces of different sizes
          // line up at their lower edges.
          texts_.Draw(pieces[k].text, x, y + static_cast<float>(realHeight - extents[k].y), pieces[k].pixelSize, pieces[k].style,
                      ToSdl(color, alpha));
          x += static_cast<float>(extents[k].x);
        }
      }
      continue;
    }
    if (auto* image = dynamic_cast<ui::Image*>(component)) {
      if (rect == nullptr || !drawOwnGraphic) continue;
      ++stats_.uiGraphics;
      const ui::Color base = image->sprite.empty() ? image->color : Multiply(PlaceholderColor(image->sprite), image->color);
      const SDL_Color fill = ToSdl(base, alpha);
      Vec2 box[4] = {corners[0], corners[1], corners[2], corners[3]};
      if (image->preserveAspect && image->spriteSize.x > 0 && image->spriteSize.y > 0) {
        // The sprite's shape, as large as fits, centred in the rectangle.
        const Vec2 across = corners[2] - corners[1];
        const Vec2 up = corners[1] - corners[0];
        const float w = across.Length();
        const float h = up.Length();
        const float aspect = image->spriteSize.x / image->spriteSize.y;
        // One of the two shares stays 1 and the other shrinks. A square sprite in a 200x100
        // rectangle gets fw = 0.5 and fh = 1, a 100x100 box that starts a quarter of the way
        // across.
        const float fw = w > 0 && h > 0 ? std::min(1.0f, h * aspect / w) : 1.0f;
        const float fh = w > 0 && h > 0 ? std::min(1.0f, w / aspect / h) : 1.0f;
        const Vec2 c0 = corners[0] + across * ((1 - fw) * 0.5f) + up * ((1 - fh) * 0.5f);
        box[0] = c0;
        box[1] = c0 + up * fh;
        box[2] = c0 + up * fh + across * fw;
        box[3] = c0 + across * fw;
      }
      SDL_Texture* picture = Picture(image->sprite);
      if (picture != nullptr) {
        // A real picture takes the image's own colour; the placeholder colour in `fill` must not
        // tint it.
        const SDL_Color tint = ToSdl(image->color, alpha);
        if (image->type == ui::ImageType::Filled) {
          const float f = std::clamp(image->fillAmount, 0.0f, 1.0f);
          const Vec2 part[4] = {box[0], box[1], box[1] + (box[2] - box[1]) * f, box[0] + (box[3] - box[0]) * f};
          // Box and picture are cut by the same share, so the visible part keeps its proportions
          // and is not squeezed. A share that ends inside a texel goes through the triangles.
          PictureQuad(picture, part, tint, {0, 0}, {f, 1});
        } else {
          PictureQuad(picture, box, tint);
        }
      } else if (image->type == ui::ImageType::Filled) {
        // Filled from the left by its share.
        const float f = std::clamp(image->fillAmount, 0.0f, 1.0f);
        const Vec2 part[4] = {box[0], box[1], box[1] + (box[2] - box[1]) * f, box[0] + (box[3] - box[0]) * f};
        FillQuad(part, fill);
      } else {
        FillQuad(box, fill);
      }
      // Called after the box is drawn and before this object's children, so it marks earlier texts
      // and never those that belong on top of this image.
      CoverTexts(box, picture != nullptr ? ToSdl(image->color, alpha).a : fill.a);
      if (!image->sprite.empty()) Label(ShortName(image->sprite), box, fill);
      continue;
    }
    if (auto* raw = dynamic_cast<ui::RawImage*>(component)) {
      if (rect == nullptr || !drawOwnGraphic) continue;
      ++stats_.uiGraphics;
      const ui::Color base = raw->texture.empty() ? raw->color : Multiply(PlaceholderColor(raw->texture), raw->color);
      const SDL_Color fill = ToSdl(base, alpha);
      if (SDL_Texture* picture = Picture(raw->texture)) {
        PictureQuad(picture, corners, ToSdl(raw->color, alpha));
      } else {
        FillQuad(corners, fill);
      }
      CoverTexts(corners, fill.a);
      Label(ShortName(raw->texture), corners, fill);
      continue;
    }
    if (auto* graphic = dynamic_cast<ui::Graphic*>(component)) {
      if (rect == nullptr || !drawOwnGraphic) continue;
      ++stats_.uiGraphics;
      // A graphic of no special type has no picture or name, so it is a plain box in its own
      // colour.
      FillQuad(corners, ToSdl(graphic->color, alpha));
      CoverTexts(corners, ToSdl(graphic->color, alpha).a);
      continue;
    }
    if (auto* renderer = dynamic_cast<render::Renderer*>(component)) {
      // Skeletons and particles inside the interface live in its screen space.
      if (renderer->IsDrawn()) PaintRenderer(*renderer, proj);
      continue;
    }
  }
  // Controls get a border: dark while they take input, grey (and washed grey) while they do not.
  if (rect != nullptr) {
    // The border goes over the object's own graphics but under its children. The break below means
    // that one enabled control per object is drawn and counted.
    for (ui::Selectable* control : object.GetComponents<ui::Selectable>()) {
      if (!control->IsActiveAndEnabled()) continue;
      ++stats_.controls;
      if (control->IsInteractable()) {
        OutlineQuad(corners, {25, 25, 30, ToByte(alpha)}, 2);
      } else {
        // The wash and the border use the group's alpha, so they fade with the control.
        FillQuad(corners, {128, 128, 128, ToByte(0.45f * alpha)});
        OutlineQuad(corners, {150, 150, 150, ToByte(alpha)}, 2);
      }
      break;
    }
  }

  // Runs while this object's clip is still in force, which is how a mask reaches its whole
  // subtree.
  for (Object* child : object.Children()) PaintUiObject(*child, false, proj);

  if (masking) {
    // Takes off the entry pushed above and sets the one below it again, so the next sibling is
    // drawn with the clip its parent had.
    clips_.pop_back();
    if (clips_.empty()) {
      SDL_RenderSetClipRect(renderer_, nullptr);
    } else {
      SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
  }
}

// --- debug buttons ----------------------------------------------------------------------------------

void ScenePainter::PaintDebugButtons(const DebugButtons& buttons) {
  for (const DebugButtons::Item& item : buttons.Current()) {
    // Buttons are given in output pixels with y growing downwards, so the lower left corner that
    // comes first has the larger y. No mapping is applied.
    const Vec2 corners[4] = {{item.x, item.y + item.height}, {item.x, item.y}, {item.x + item.width, item.y},
                             {item.x + item.width, item.y + item.height}};
    // A held button shows lighter than its own background.
    const auto& bg = item.style.background;
    // Moves each colour a third of the way to white: 60 becomes 60 + 195 / 3 = 125, and 255 stays.
    // The alpha is not changed.
    const auto lift = [held = item.held](std::uint8_t c) { return static_cast<Uint8>(held ? c + (255 - c) / 3 : c); };
    FillQuad(corners, SDL_Color{lift(bg[0]), lift(bg[1]), lift(bg[2]), bg[3]});
    OutlineQuad(corners, {200, 205, 220, 255});
    // A style without a font size gets 15 pixels.
    const int size = item.style.fontSize > 0 ? item.style.fontSize : 15;
    const int weight = item.style.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    const SDL_Point extent = texts_.Measure(item.label, size, weight);
    // Half of the space left over goes on each side. A label larger than its button sticks out
    // evenly, as it is neither shrunk nor clipped.
    texts_.Draw(item.label, item.x + (item.width - static_cast<float>(extent.x)) * 0.5f,
                item.y + (item.height - static_cast<float>(extent.y)) * 0.5f, size, weight, {240, 240, 245, 255});
    ++stats_.debugButtons;
  }
}

}  // namespace engine::window
