// SPDX-License-Identifier: MIT
#pragma once

struct SDL_Window;

namespace kit {

// Tells a window manager, before the window is first mapped, that the window is to cover its
// monitor: _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN and the size hints no longer pin its
// size. A window manager reads both when it maps the window; with none, the window is mapped as
// it was made, already at the monitor's place and size. SDL's own way to go full screen on X11
// asks after mapping and then polls the window for 100 ms to see it move, which it never does
// when it is already where it should be. False when the window is no X window, or is mapped.
bool AskX11FullScreenBeforeMapping(SDL_Window* window);

}  // namespace kit
