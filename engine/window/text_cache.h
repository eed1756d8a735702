#pragma once
// Texts drawn through SDL2_ttf with the DejaVu font: fonts opened once per pixel size and style,
// rendered texts kept as textures while they are drawn frame after frame. Without the font file
// each glyph is drawn as an outlined box, so a missing font never stops the picture.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace engine::window {

/// Where the front end looks for its font (package fonts-dejavu-core).
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

/// Text drawing for one SDL renderer.
class TextCache {
public:
  /// Smallest pixel size drawn; smaller sizes are drawn at this one.
  static constexpr int kMinPixelSize = 4;
  /// Largest pixel size drawn; larger sizes are drawn at this one.
  static constexpr int kMaxPixelSize = 160;
  /// Most textures kept; past this the cache is emptied at the end of the frame.
  static constexpr std::size_t kMaxEntries = 2048;

  /// Text drawing on `renderer` with the font at `fontPath` (empty: boxes only).
  TextCache(SDL_Renderer* renderer, std::string fontPath);
  /// Frees the textures and fonts.
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Whether the font file could be opened (false: glyph boxes are drawn).
  [[nodiscard]] bool HasFont();
  /// Width and height in pixels of `text` at a pixel size and TTF_STYLE_* flags.
  SDL_Point Measure(std::string_view text, int pixelSize, int style = TTF_STYLE_NORMAL);
  /// Draws `text` with its top-left corner at (x, y) in output pixels.
  void Draw(std::string_view text, float x, float y, int pixelSize, int style, SDL_Color color);
  /// Ends a frame: textures not drawn since the last EndFrame are freed.
  void EndFrame();
  /// Number of textures kept.
  [[nodiscard]] std::size_t EntryCount() const { return entries_.size(); }

private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool used = false;
  };
  using FontKey = std::pair<int, int>;                 // pixel size, style
  using EntryKey = std::tuple<int, int, std::string>;  // pixel size, style, text

  TTF_Font* Font(int pixelSize, int style);
  Entry* Find(std::string_view text, int pixelSize, int style);
  void DrawBoxes(std::string_view text, float x, float y, int pixelSize, SDL_Color color);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool ttfReady_ = false;
  bool fontMissing_ = false;
  std::map<FontKey, TTF_Font*> fonts_;
  std::map<EntryKey, Entry> entries_;
};

}  // namespace engine::window
