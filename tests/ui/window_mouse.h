#pragma once
// Mouse input for window tests: a left click pushed into SDL's queue as the system would report
// it, read by the front end's next PumpEvents.
#include <SDL.h>

#include "engine/window/front_end.h"

namespace bunker_test {

/// A left press and release at (x, y) in window coordinates; false when SDL took no event.
inline bool PushMouseClick(engine::window::FrontEnd& window, int x, int y) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window.Window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    if (SDL_PushEvent(&e) != 1) return false;
  }
  return true;
}

}  // namespace bunker_test
