#pragma once

#include <SupportDefs.h>

struct SDL_Window;

namespace kit {

// The size in pixels of the X screen the window is on, as the X server has it now: the
// primary output's (or else the first lit one's) mode, else the root window's size. SDL reads
// the screen's modes once, so after a change made with RandR its figures are stale. False when
// the window is no X window.
bool ReadX11ScreenSize(SDL_Window* window, int32* width, int32* height);

}  // namespace kit
