#pragma once
// The window front end: one SDL window with a renderer, the scene painted into it each frame,
// mouse presses turned into touches of the UI system, Escape into the back key, and PNG pictures
// of a frame on request. The game runs the same without it; `bunker` opens it only when a display
// exists.
//
//   engine::window::FrontEnd window;
//   window.AttachUi(&ui);
//   if (engine::window::HasDisplay() && window.Open("Bunker", 540, 960)) {
//     while (window.PumpEvents(engine)) { engine.Step(1.0f / 60.0f); window.Draw(engine); }
//   }
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/window/png_image.h"
#include "engine/window/scene_painter.h"

namespace engine::ui {
class UiSystem;
}

namespace engine::window {

class DebugButtons;

/// Whether a window can be shown: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts
/// (SDL_VIDEODRIVER=dummy counts, so tests can open windows without a screen).
bool HasDisplay();

/// The scene of `engine` painted by the software renderer into a picture of width x height
/// pixels; no window or display is needed. An invalid (empty) picture when the sizes are not
/// positive or SDL cannot make the surface.
/// What was drawn goes to `stats` when given.
PixelImage RenderToImage(Engine& engine, int width, int height, const PaintOptions& options = {},
                         const std::string& fontPath = kDefaultFontPath, PaintStats* stats = nullptr);
/// RenderToImage saved as a PNG file by atomic replace; false (logged) on failure.
bool RenderToPng(Engine& engine, int width, int height, const std::filesystem::path& path,
                 const PaintOptions& options = {}, const std::string& fontPath = kDefaultFontPath);

/// One window of the game.
class FrontEnd {
public:
  /// A closed front end.
  FrontEnd();
  /// Closes the window.
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  /// Opens a resizable window of width x height pixels (the game's portrait screen scaled to fit).
  /// False (logged) when SDL's video or the window cannot start; a second Open closes the first.
  bool Open(const std::string& title, int width, int height);
  /// Closes the window; safe when closed.
  void Close();
  /// Whether the window is open.
  [[nodiscard]] bool IsOpen() const { return window_ != nullptr; }

  /// Touches and the back key go to this UI system, and its screen follows the window (may be none).
  void AttachUi(ui::UiSystem* ui) { ui_ = ui; }
  /// These debug buttons are drawn on top and take the mouse first (may be none).
  void AttachDebugButtons(DebugButtons* buttons) { debug_ = buttons; }
  /// Font used for texts (before Open; empty: glyph boxes).
  void SetFontPath(std::string path) { fontPath_ = std::move(path); }
  /// The debug overlay: object and asset names over what is drawn (off: no name is drawn).
  void SetDebugNames(bool on) { debugNames_ = on; }
  /// The folder of the pictures (default: the build's; empty: placeholder boxes).
  void SetArtDir(std::filesystem::path dir) { artDir_ = std::move(dir); }

  /// Takes the window's events before a frame: mouse to touches, Escape to the back key, window
  /// size to the UI screen and the main camera, minimising to the app pause. False when the
  /// window was closed (or is not open) or the engine was asked to quit.
  bool PumpEvents(Engine& engine);
  /// Paints the scene and shows it.
  void Draw(Engine& engine);
  /// Paints the scene, saves that frame as a PNG file and shows it; false (logged) on failure.
  bool SaveScreenshot(Engine& engine, const std::filesystem::path& path);
  /// Paints the scene and reads the frame back (an invalid picture when closed).
  PixelImage Capture(Engine& engine);

  /// The screen the scene is laid out for: the window's drawable size in pixels.
  [[nodiscard]] Vec2 ScreenSize() const;
  /// A window point (SDL mouse coordinates, origin top left) as a screen point (origin lower left).
  [[nodiscard]] Vec2 WindowToScreen(Vec2 windowPoint) const;
  /// The painter (its stats and mapping of the last frame).
  [[nodiscard]] ScenePainter* Painter() { return painter_.get(); }
  /// The SDL window, or null when closed.
  [[nodiscard]] SDL_Window* Window() const { return window_; }

private:
  void SyncScreen(Engine& engine);
  void Paint(Engine& engine);
  void HandleMouse(const SDL_Event& event);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<ScenePainter> painter_;
  bool videoStarted_ = false;
  ui::UiSystem* ui_ = nullptr;
  DebugButtons* debug_ = nullptr;
  std::string fontPath_ = kDefaultFontPath;
  bool debugNames_ = false;
  std::optional<std::filesystem::path> artDir_;
  bool mouseDown_ = false;
  bool mouseOnDebug_ = false;
};

}  // namespace engine::window
