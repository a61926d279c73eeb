// SPDX-License-Identifier: MIT
#include "SdlDisplayMode.h"

#include <SDL.h>
#include <SdlX11Screen.h>

namespace kit {

namespace {

// Translates SDL pixel formats into the kit's colour spaces and reads the size and colour space of
// a window's screen. ColorSpaceForPixelFormat settles the formats it knows by name and passes the
// rest here, where the size of a pixel decides. ReadScreenMode goes through its sources in order
// until one answers, with the presenter's colour space as the last resort.
color_space ColorSpaceByBits(uint32 format)
{
	if (SDL_ISPIXELFORMAT_INDEXED(format))
		return SDL_BITSPERPIXEL(format) == 8 ? B_CMAP8 : B_NO_COLOR_SPACE;
	// Channel order plays no part: ABGR8888 takes 4 bytes a pixel and so becomes B_RGB32, just as
	// ARGB8888 does.
	switch (SDL_BYTESPERPIXEL(format)) {
		case 4:
			return B_RGB32;
		case 3:
			return B_RGB24;
		case 2:
			return SDL_BITSPERPIXEL(format) == 15 ? B_RGB15 : B_RGB16;
		case 1:
			return B_CMAP8;
		default:
			return B_NO_COLOR_SPACE;
	}
}

}  // namespace

color_space ColorSpaceForPixelFormat(uint32 format)
{
	switch (format) {
		case SDL_PIXELFORMAT_XRGB8888:
		case SDL_PIXELFORMAT_ARGB8888:
			return B_RGB32;
		case SDL_PIXELFORMAT_RGB565:
			return B_RGB16;
		case SDL_PIXELFORMAT_RGB555:
			return B_RGB15;
		case SDL_PIXELFORMAT_INDEX8:
			return B_CMAP8;
		case SDL_PIXELFORMAT_RGB24:
		case SDL_PIXELFORMAT_BGR24:
			return B_RGB24;
		case SDL_PIXELFORMAT_UNKNOWN:
			return B_NO_COLOR_SPACE;
		default:
			return ColorSpaceByBits(format);
	}
}

ScreenMode ReadScreenMode(SDL_Window* window, SDL_Renderer* renderer, color_space presenterSpace,
	unsigned long x11Output)
{
	ScreenMode mode;
	// Under X11 the screen's own size: without a window manager nobody resizes the window
	// when the screen changes mode.
	if (!ReadX11ScreenSize(window, x11Output, &mode.width, &mode.height)
		&& (renderer == nullptr
			|| SDL_GetRendererOutputSize(renderer, &mode.width, &mode.height) != 0))
		SDL_GetWindowSizeInPixels(window, &mode.width, &mode.height);
	uint32 format = SDL_GetWindowPixelFormat(window);
	SDL_DisplayMode current;
	// The display is asked only when the window's format is unknown; if that fails too, format
	// stays unknown.
	if (format == SDL_PIXELFORMAT_UNKNOWN
		&& SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &current) == 0)
		format = current.format;
	mode.space = ColorSpaceForPixelFormat(format);
	// This also catches a format SDL does know but the kit has no space for.
	if (mode.space == B_NO_COLOR_SPACE)
		mode.space = presenterSpace;
	return mode;
}

}  // namespace kit
