/*
 * Shows the engine's scene in an SDL window or paints it off screen, and feeds window input back
 * to the UI. A frame runs PumpEvents, then the engine's step, then Draw: PumpEvents brings the
 * screen sizes up to date and queues touches, the step dispatches them, and Draw paints and
 * presents the result. The left mouse button acts as finger 0, and a press belongs either to the
 * debug buttons or to the UI from down to up. The off-screen path shares the painter and the
 * read-back but needs no window.
 */
#include "engine/window/front_end.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/camera_component.h"
#include "engine/ui/ui_system.h"
#include "engine/window/debug_buttons.h"

namespace engine::window {
namespace {

bool EnvSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

/// Reads the renderer's current frame as RGBA bytes (before it is presented).
PixelImage ReadBack(SDL_Renderer* renderer) {
  PixelImage image;
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return image;
  image.width = w;
  image.height = h;
  // Four bytes per pixel with no padding between rows, matching the pitch of w * 4 passed below:
  // 540 x 960 needs 2,073,600 bytes.
  image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  // RGBA32 is the byte order R, G, B, A whatever the machine's endianness.
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
    Log::Error("[Window] the frame could not be read back: {}", SDL_GetError());
    return PixelImage{};
  }
  return image;
}

}  // namespace

// The environment is checked first, so without a display or the dummy driver SDL is not started at
// all. Otherwise the video subsystem is started and stopped again as a trial; SDL counts its
// starts, so a window already open keeps its video.
bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const bool dummy = driver != nullptr && SDL_strcasecmp(driver, "dummy") == 0;
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY") && !dummy) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Info("[Window] no display: {}", SDL_GetError());
    return false;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

PixelImage RenderToImage(Engine& engine, int width, int height, const PaintOptions& options, const std::string& fontPath,
                         PaintStats* stats) {
  if (width <= 0 || height <= 0 || width > kMaxPngSide || height > kMaxPngSide) {
    Log::Error("[Window] picture size {}x{} is out of range", width, height);
    return {};
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    Log::Error("[Window] no surface for a picture: {}", SDL_GetError());
    return {};
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (renderer == nullptr) {
    Log::Error("[Window] no software renderer: {}", SDL_GetError());
    SDL_FreeSurface(surface);
    return {};
  }
  PixelImage image;
  {
    // The inner scope destroys the painter while the renderer still exists, since its textures
    // belong to that renderer. Stats and pixels are taken out before that.
    ScenePainter painter(renderer, fontPath);
    painter.Paint(engine, options);
    if (stats != nullptr) *stats = painter.Stats();
    image = ReadBack(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return image;
}

bool RenderToPng(Engine& engine, int width, int height, const std::filesystem::path& path, const PaintOptions& options,
                 const std::string& fontPath) {
  const PixelImage image = RenderToImage(engine, width, height, options, fontPath);
  return image.IsValid() && SavePng(image, path);
}

// --- FrontEnd ---------------------------------------------------------------------------------------

FrontEnd::FrontEnd() = default;

FrontEnd::~FrontEnd() { Close(); }

bool FrontEnd::Open(const std::string& title, int width, int height) {
  Close();
  if (width <= 0 || height <= 0) {
    Log::Error("[Window] window size {}x{} is out of range", width, height);
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("[Window] SDL video did not start: {}", SDL_GetError());
    return false;
  }
  // From here Close gives the subsystem back, so each failure below can simply call it.
  videoStarted_ = true;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    Log::Error("[Window] the window could not be made: {}", SDL_GetError());
    Close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  // The first try takes whichever driver SDL offers; the software one is the fallback.
  if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) {
    Log::Error("[Window] no renderer for the window: {}", SDL_GetError());
    Close();
    return false;
  }
  painter_ = std::make_unique<ScenePainter>(renderer_, fontPath_);
  // A press left over from an earlier window must not make this one's first motion look like a
  // drag or swallow its first press.
  mouseDown_ = false;
  mouseOnDebug_ = false;
  Log::Info("[Window] window open at {}x{}", width, height);
  return true;
}

void FrontEnd::Close() {
  painter_.reset();  // its textures go before the renderer
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
}

Vec2 FrontEnd::ScreenSize() const {
  // {0, 0} stands for no known size; SyncScreen and WindowToScreen test for it before using the
  // result.
  if (renderer_ == nullptr) return {0, 0};
  int w = 0;
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return {0, 0};
  return {static_cast<float>(w), static_cast<float>(h)};
}

// With a window 540 points wide and 1080 pixels of output, x = 270 becomes pixel 540 before the
// fit to the screen is applied. When no window or size is known, the point comes back unchanged.
Vec2 FrontEnd::WindowToScreen(Vec2 windowPoint) const {
  if (window_ == nullptr) return windowPoint;
  int ww = 0;
  int wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 output = ScreenSize();
  if (ww <= 0 || wh <= 0 || output.x <= 0 || output.y <= 0) return windowPoint;
  // Window points to drawable pixels (they differ on high-density screens), then to the screen.
  const Vec2 pixel{windowPoint.x * output.x / static_cast<float>(ww), windowPoint.y * output.y / static_cast<float>(wh)};
  const Vec2 screen = ui_ != nullptr ? ui_->Screen().size : output;
  return ScreenMapping::Fit(screen, output).ToScreen(pixel);
}

void FrontEnd::SyncScreen(Engine& engine) {
  const Vec2 size = ScreenSize();
  if (size.x <= 0 || size.y <= 0) return;
  // Only a changed size is passed on. The safe area is the whole drawable, so 540 x 960 gives {0,
  // 0, 540, 960}.
  if (ui_ != nullptr && !(ui_->Screen().size == size)) ui_->SetScreen({size, {0, 0, size.x, size.y}});
  // The main camera sees the same screen, so taps in the world land where they show.
  if (render::CameraComponent* main = render::CameraComponent::FindMain(engine)) {
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    if (main->camera.ScreenWidth() != w || main->camera.ScreenHeight() != h) main->camera.SetScreenSize(w, h);
  }
}

void FrontEnd::HandleMouse(const SDL_Event& event) {
  Vec2 window;
  if (event.type == SDL_MOUSEMOTION) {
    if (!mouseDown_) return;
    window = {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)};
  } else {
    if (event.button.button != SDL_BUTTON_LEFT) return;
    window = {static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
  }
  int ww = 1;
  int wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 output = ScreenSize();
  // Debug buttons are laid out in output pixels from the top left, so they get this point, while
  // the UI gets the one from WindowToScreen. The max calls keep the division from hitting zero.
  const Vec2 pixel{window.x * output.x / static_cast<float>(std::max(ww, 1)), window.y * output.y / static_cast<float>(std::max(wh, 1))};
  const Vec2 screen = WindowToScreen(window);

  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (mouseDown_) return;  // a second press without a release is the same touch
      mouseDown_ = true;
      // The debug buttons are asked first and the answer is kept until release, so a press that
      // starts on one does not reach the UI, even if the mouse slides off it.
      mouseOnDebug_ = debug_ != nullptr && debug_->PointerDown(pixel.x, pixel.y);
      if (!mouseOnDebug_ && ui_ != nullptr) ui_->PointerDown(screen, 0);
      break;
    case SDL_MOUSEMOTION:
      if (!mouseOnDebug_ && ui_ != nullptr) ui_->PointerMove(screen, 0);
      break;
    case SDL_MOUSEBUTTONUP:
      if (!mouseDown_) return;
      mouseDown_ = false;
      if (mouseOnDebug_) {
        debug_->PointerUp(pixel.x, pixel.y);
        mouseOnDebug_ = false;
      } else if (ui_ != nullptr) {
        ui_->PointerUp(screen, 0);
      }
      break;
    default: break;
  }
}

bool FrontEnd::PumpEvents(Engine& engine) {
  if (!IsOpen()) return false;
  // Comes before any event is read, so clicks are tested against the buttons declared in the last
  // frame.
  if (debug_ != nullptr) debug_->NewFrame();
  // Sizes are settled before mouse events are converted with them; a resize met in the loop syncs
  // again for the events after it.
  SyncScreen(engine);
  bool running = true;
  const Uint32 id = SDL_GetWindowID(window_);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_QUIT: running = false; break;
      case SDL_WINDOWEVENT:
        if (event.window.windowID != id) break;
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.SetApplicationPause(true);
        if (event.window.event == SDL_WINDOWEVENT_RESTORED) engine.SetApplicationPause(false);
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SyncScreen(engine);
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, so holding Escape counts as one press.
        if (event.key.repeat == 0 && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) &&
            ui_ != nullptr) {
          ui_->PressBack();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        if (event.type == SDL_MOUSEMOTION ? event.motion.windowID == id : event.button.windowID == id) HandleMouse(event);
        break;
      default: break;
    }
  }
  // Closing does not cut the loop short: the queue is drained first, so events queued behind it
  // are still handled.
  return running && !engine.IsQuitRequested();
}

void FrontEnd::Paint(Engine& engine) {
  PaintOptions options;
  options.screenSize = ui_ != nullptr ? ui_->Screen().size : ScreenSize();
  options.debugButtons = debug_;
  options.labels = debugNames_;
  options.artDir = artDir_;
  painter_->Paint(engine, options);
}

void FrontEnd::Draw(Engine& engine) {
  if (!IsOpen()) return;
  Paint(engine);
  SDL_RenderPresent(renderer_);
}

// Reads before presenting, because SDL does not promise the back buffer's content after a present.
// Showing the frame is left to the caller, as SaveScreenshot does.
PixelImage FrontEnd::Capture(Engine& engine) {
  if (!IsOpen()) return {};
  Paint(engine);
  return ReadBack(renderer_);
}

bool FrontEnd::SaveScreenshot(Engine& engine, const std::filesystem::path& path) {
  if (!IsOpen()) {
    Log::Error("[Window] no window to take {} from", path.string());
    return false;
  }
  const PixelImage image = Capture(engine);
  SDL_RenderPresent(renderer_);
  return image.IsValid() && SavePng(image, path);
}

}  // namespace engine::window
