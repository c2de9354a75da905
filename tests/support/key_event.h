#pragma once

#include <SDL2/SDL.h>

namespace venue::testing {

// A keyboard event as SDL delivers it: `type` SDL_KEYDOWN or SDL_KEYUP, for the key `sym`.
inline SDL_Event keyEvent(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

}  // namespace venue::testing
