#pragma once
// Draws an engine's scene from its state. World renderers are seen through the main orthographic
// camera (sprites from their pictures, skeletons as their parts' pictures in the parts' colours,
// particles as dots, lines and trails as polylines, meshes as triangles); the UI is drawn over the
// world (rectangles in their colours, images from their pictures, texts with the DejaVu font,
// controls with a border that greys while they take no input); debug buttons go on top.
// Pictures are PNG files named after the sprite ("<art folder>/Eff/Explosion.png"); a sprite
// without one is a box in its placeholder colour. Names of sprites and skeletons are drawn only
// in the debug overlay (PaintOptions::labels).
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/vec.h"
#include "engine/ui/ui_types.h"
#include "engine/window/text_cache.h"

namespace engine::render {
class OrthoCamera;
}

namespace engine::window {

class DebugButtons;

/// How the screen the scene is laid out for (pixels, origin at the lower left) sits in the output
/// (pixels, origin at the top left): scaled evenly to fit and centred, with bars where the
/// aspects differ.
struct ScreenMapping {
  Vec2 screen{1, 1};    ///< the scene's screen size
  Vec2 output{1, 1};    ///< the output size
  float scale = 1.0f;   ///< output pixels per screen pixel
  Vec2 offset{0, 0};    ///< output position of the screen's top-left corner

  /// The mapping of `screen` fitted into an output of `output` pixels.
  static ScreenMapping Fit(Vec2 screen, Vec2 output);
  /// A screen point in output pixels.
  [[nodiscard]] Vec2 ToOutput(Vec2 screenPoint) const {
    return {offset.x + screenPoint.x * scale, offset.y + (screen.y - screenPoint.y) * scale};
  }
  /// An output point as a screen point (the inverse of ToOutput).
  [[nodiscard]] Vec2 ToScreen(Vec2 outputPoint) const {
    return {(outputPoint.x - offset.x) / scale, screen.y - (outputPoint.y - offset.y) / scale};
  }
};

/// Choices of one painted frame.
struct PaintOptions {
  /// The screen the scene is laid out for; unset: the first root canvas's screen, else the output.
  std::optional<Vec2> screenSize;
  /// Debug buttons drawn on top (may be none).
  const DebugButtons* debugButtons = nullptr;
  /// Colour of the screen behind the world.
  ui::Color background{0.13f, 0.14f, 0.17f, 1.0f};
  /// Colour of the bars outside the screen.
  ui::Color letterbox{0.0f, 0.0f, 0.0f, 1.0f};
  /// The debug overlay: names over sprites, images and skeletons, and the skeletons' bones.
  bool labels = false;
  /// The folder of the pictures; unset: the build's pictures (DefaultArtDir), empty: none.
  std::optional<std::filesystem::path> artDir;
};

/// The folder the build draws its pictures into (res/art beside the binaries).
std::filesystem::path DefaultArtDir();

/// Where one text was drawn: the output pixels its lines cover (inside the clip it was drawn in).
struct DrawnText {
  std::string path;  ///< the text object's path
  SDL_Rect box{};    ///< output pixels
  bool covered = false;  ///< a later, mostly opaque graphic hides its middle (a screen opened over it)
};

/// What the last painted frame held (for tests and the debug overlay).
struct PaintStats {
  int uiGraphics = 0;      ///< images, texts and plain graphics drawn
  int texts = 0;           ///< texts among them
  int controls = 0;        ///< control borders drawn
  int worldRenderers = 0;  ///< world renderers drawn
  int particles = 0;       ///< particle dots drawn
  int debugButtons = 0;    ///< debug buttons drawn
  int pictures = 0;        ///< sprites, images and skeleton parts drawn from their pictures
  int names = 0;           ///< object or asset names drawn (only in the debug overlay)
  std::vector<DrawnText> drawnTexts;  ///< every text that showed, in drawing order
};

/// The pairs of texts of one frame whose boxes overlap by more than `tolerance` pixels each way,
/// as "path A / path B" (a screen whose texts run into each other); covered texts do not count.
std::vector<std::string> OverlappingTexts(const PaintStats& stats, int tolerance = 1);

/// The placeholder colour of a sprite or texture name: the same name always gets the same
/// light colour, so the pieces of a screen tell apart.
ui::Color PlaceholderColor(std::string_view name);

/// Paints scenes into one SDL renderer (a window's, or a software renderer on a surface).
class ScenePainter {
public:
  /// A painter for `renderer` with texts in the font at `fontPath` (empty: glyph boxes).
  explicit ScenePainter(SDL_Renderer* renderer, std::string fontPath = kDefaultFontPath);
  /// Frees the text textures.
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  /// Draws one frame of `engine` over the whole output (nothing is presented).
  void Paint(Engine& engine, const PaintOptions& options = {});
  /// The mapping of the last Paint.
  [[nodiscard]] const ScreenMapping& Mapping() const { return mapping_; }
  /// What the last Paint drew.
  [[nodiscard]] const PaintStats& Stats() const { return stats_; }
  /// The text drawing.
  [[nodiscard]] TextCache& Texts() { return texts_; }
  /// The output size in pixels.
  [[nodiscard]] Vec2 OutputSize() const;
  /// The screen size Paint uses for `engine` with `options`.
  [[nodiscard]] Vec2 ScreenSizeFor(const Engine& engine, const PaintOptions& options) const;

private:
  struct Projection;
  void PaintWorld(Engine& engine);
  void PaintUi(Engine& engine);
  void PaintUiObject(Object& object, bool isLayerRoot, const Projection& proj);
  void PaintDebugButtons(const DebugButtons& buttons);
  void PaintRenderer(Component& renderer, const Projection& proj);

  void FillQuad(const Vec2 (&corners)[4], SDL_Color color);
  void OutlineQuad(const Vec2 (&corners)[4], SDL_Color color, int thickness = 1);
  void Label(std::string_view name, const Vec2 (&corners)[4], SDL_Color fill);
  /// Texts drawn before that this graphic hides (its fill mostly opaque over their middle).
  void CoverTexts(const Vec2 (&corners)[4], std::uint8_t alpha);
  /// The picture of a sprite name, loaded once (null when it has none).
  SDL_Texture* Picture(const std::string& name);
  /// Draws `picture` over the quad (corners from lower left, clockwise), its part between
  /// uv0 and uv1 (0..1, v down), tinted by `tint`.
  void PictureQuad(SDL_Texture* picture, const Vec2 (&corners)[4], SDL_Color tint, Vec2 uv0 = {0, 0}, Vec2 uv1 = {1, 1});
  /// The picture's `src` part scaled to `width` x `height` pixels in `tint`, made when a second
  /// frame in a row draws it so and kept while each frame does (null: draw it directly).
  SDL_Texture* ScaledPicture(SDL_Texture* picture, const SDL_Rect& src, int width, int height, SDL_Color tint);
  /// Frees the pictures and their scaled copies.
  void ForgetPictures();
  /// PictureQuad as a blit when the quad is an upright box showing a whole-texel part of the
  /// picture the right way round; false (nothing drawn) otherwise.
  bool BlitPicture(SDL_Texture* picture, const Vec2 (&corners)[4], SDL_Color tint, Vec2 uv0, Vec2 uv1);

  SDL_Renderer* renderer_;
  TextCache texts_;
  ScreenMapping mapping_;
  PaintStats stats_;
  bool labels_ = false;
  std::filesystem::path artDir_;
  /// Boxes of at least this many pixels draw a scaled copy of their picture.
  static constexpr int kScaledPictureArea = 256 * 256;
  /// Most scaled copies kept at once.
  static constexpr std::size_t kMaxScaledPictures = 32;
  struct LoadedPicture {
    SDL_Texture* texture = nullptr;  // null: no picture
    SDL_Surface* pixels = nullptr;   // the same pixels, for scaled copies
    bool opaque = false;             // every pixel fully opaque
  };
  struct ScaledKey {
    SDL_Texture* picture;
    SDL_Rect src;
    int width;
    int height;
    std::uint32_t tint;
    bool operator==(const ScaledKey& o) const {
      return picture == o.picture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
             width == o.width && height == o.height && tint == o.tint;
    }
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const;
  };
  struct ScaledEntry {
    SDL_Texture* texture;  // null: seen in one frame, not made yet
    bool used;             // drawn in this frame
  };
  std::unordered_map<std::string, LoadedPicture> pictures_;  // by sprite name
  std::unordered_map<SDL_Texture*, const LoadedPicture*> byTexture_;
  std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled_;
  std::vector<SDL_Rect> clips_;
};

}  // namespace engine::window
