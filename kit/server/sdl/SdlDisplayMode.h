// SPDX-License-Identifier: MIT
#pragma once

#include <Display.h>
#include <GraphicsDefs.h>

struct SDL_Renderer;
struct SDL_Window;

namespace kit {

// The kit's colour space for an SDL pixel format: by the format where the kit has a name for
// it, else by its bits.
color_space ColorSpaceForPixelFormat(uint32 format);

// The mode of the window's screen: its size in pixels (under X11 the X server's own figure for
// the monitor that x11Output shows, or for the screen's main one; else the renderer's or the
// window's) and its colour space, the one the presenter knows where SDL has no pixel format
// for the window.
ScreenMode ReadScreenMode(SDL_Window* window, SDL_Renderer* renderer,
	color_space presenterSpace = B_NO_COLOR_SPACE, unsigned long x11Output = 0);

}  // namespace kit
