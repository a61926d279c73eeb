// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <SupportDefs.h>

struct SDL_Window;

namespace kit {

// A monitor as the X server has it: the RandR output that shows it, on which X screen, and
// where it is there.
struct X11Monitor {
	int screen = 0;
	unsigned long output = 0;
	int32 x = 0;
	int32 y = 0;
	int32 width = 0;
	int32 height = 0;
	int32 depth = 0;
	// The primary output of its X screen.
	bool primary = false;
};

struct X11Monitors {
	// In the order SDL's X11 back end lists displays: the primary output of DISPLAY's screen,
	// then every lit output of every screen in turn. SDL leaves out a screen it has no visual
	// for, so some of these may not be SDL displays.
	std::vector<X11Monitor> monitors;
	// The screen DISPLAY names, and how many screens the server has.
	int defaultScreen = 0;
	int screenCount = 0;
	// DISPLAY without its screen number, e.g. ":1" for ":1.0".
	std::string serverName;
};

// The X server's monitors, asked over a connection of its own; false when there is no X server
// to ask, or it has no RandR 1.3, without which SDL lists DISPLAY's screen alone.
bool ListX11Monitors(X11Monitors* monitors);

// The size in pixels of the X screen the window is on, as the X server has it now: that of
// the output given (0: the primary output, or else the first lit one), else the root window's
// size. SDL reads the screen's modes once, so after a change made with RandR its figures are
// stale. False when the window is no X window.
bool ReadX11ScreenSize(SDL_Window* window, unsigned long output, int32* width, int32* height);

// The descriptor of the X connection the window is on, or -1 when it is no X window.
int X11ConnectionDescriptor(SDL_Window* window);

}  // namespace kit
