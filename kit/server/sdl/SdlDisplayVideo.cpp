// SPDX-License-Identifier: MIT
#include "SdlDisplayVideo.h"

#include <cstdlib>
#include <vector>

#include <SDL.h>
#include <SdlDisplayLoss.h>
#include <SdlNoComposeTable.h>
#include <SdlWaylandProbe.h>
#include <SdlWaylandStartCrash.h>
#include <SdlX11FullScreen.h>

namespace kit {

namespace {

bool IsSet(const char* variable)
{
	const char* value = std::getenv(variable);
	return value != nullptr && value[0] != '\0';
}

void SetInputHints()
{
	// Our own handlers post the quit request through the application.
	SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
	// Closing the window asks to quit by itself, once, whatever the environment says.
	SDL_SetHintWithPriority(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0", SDL_HINT_OVERRIDE);
	// A touch tap arrives once, as a primary click, and a click is never made into a touch.
	SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
	SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	// The window covers the screen, so there is nothing to capture the mouse for; under X11
	// each capture is a pointer grab and two round trips per click, which let 10,000 queued
	// clicks hold up the event pump, and a quit signal, for seconds.
	SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

struct DriverPlan {
	std::vector<std::string> drivers;
	// Why a driver the session offers is left out, for the failure line.
	std::string skipped;
	// Whether a Wayland compositor answered, so that SDL is to connect to it.
	bool toWayland = false;
};

bool NamesWaylandOnly(const char* driver)
{
	return SDL_strcasecmp(driver, "wayland") == 0;
}

// The drivers to try in order. Never SDL's own choice unless the user named a driver: SDL would
// end up in its "offscreen" or "dummy" stand-in, which draws nowhere, and on its way it probes
// Wayland, whose library complains on stderr when the session has none. Wayland is tried only
// on a compositor that answers and has a seat.
DriverPlan DriversToTry()
{
	const bool hasX = IsSet("DISPLAY");
	if (IsSet("SDL_VIDEODRIVER")) {
		if (!NamesWaylandOnly(std::getenv("SDL_VIDEODRIVER")))
			return {{""}, ""};
		const WaylandProbe probe = ProbeWaylandCompositor();
		if (probe.compositor == WaylandCompositor::kWithSeat)
			return {{""}, "", true};
		return {{}, probe.reason};
	}
	if (!IsSet("WAYLAND_DISPLAY"))
		return {{"x11", "kmsdrm"}, ""};
	const WaylandProbe probe = ProbeWaylandCompositor();
	switch (probe.compositor) {
		case WaylandCompositor::kWithSeat:
			return {{"wayland", "x11", "kmsdrm"}, "", true};
		case WaylandCompositor::kWithoutSeat:
			// A Wayland session that has no seat has no console to take over either.
			if (!hasX)
				return {{}, probe.reason + ", and DISPLAY is unset, so there is no X11 to use"};
			return {{"x11"}, probe.reason};
		case WaylandCompositor::kUnreachable:
			break;
	}
	return {{"x11", "kmsdrm"}, probe.reason};
}

// The driver by its name, or the one the user names when name is empty.
bool StartsWayland(const std::string& name)
{
	if (!name.empty())
		return NamesWaylandOnly(name.c_str());
	return IsSet("SDL_VIDEODRIVER") && NamesWaylandOnly(std::getenv("SDL_VIDEODRIVER"));
}

bool StartDriver(const std::string& name)
{
	// Overriding, since an SDL_VIDEODRIVER left empty in the environment would win otherwise.
	if (!name.empty())
		SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name.c_str(), SDL_HINT_OVERRIDE);
	if (!StartsWayland(name)) {
		SdlNoComposeTable noComposeTable;
		return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
	}
	// Under Wayland xkbcommon reads the Compose table itself, and says so on stderr when it
	// finds none, so the table is left as it is.
	SdlWaylandStartCrash crash;
	return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

std::string Variable(const char* name)
{
	return std::string(name) + (IsSet(name) ? std::string("=") + std::getenv(name) : " unset");
}

}  // namespace

bool StartSdlVideo(std::string* failure)
{
	EndTheProcessWhenTheDisplayIsLost();
	SetInputHints();
	// The window is borderless and full screen, so libdecor has nothing to draw; without its
	// plugins it writes two lines to stderr on every start.
	SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
	const DriverPlan plan = DriversToTry();
	std::string errors = plan.skipped;
	bool started = false;
	for (const std::string& driver : plan.drivers) {
		if ((started = StartDriver(driver)))
			break;
		errors += (errors.empty() ? "" : "; ") + std::string(SDL_GetError());
	}
	if (!started) {
		if (plan.toWayland)
			EndIfTheWaylandCompositorIsGone();
		if (plan.drivers.empty()) {
			*failure = errors;
			return false;
		}
		*failure = "SDL could not start video (" + Variable("DISPLAY") + ", "
			+ Variable("WAYLAND_DISPLAY") + "): " + errors;
		return false;
	}
	return true;
}

void StopSdlVideo()
{
	StopWatchingTheDisplay();
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SDL_Quit();
}

bool RestartSdlVideoOnX11Screen(const std::string& display, std::string* failure)
{
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	setenv("DISPLAY", display.c_str(), 1);
	// Without RandR SDL lists DISPLAY's screen alone.
	SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_XRANDR, "0", SDL_HINT_OVERRIDE);
	if (StartDriver("x11"))
		return true;
	*failure = "SDL could not start video on X screen " + display + ": " + SDL_GetError();
	return false;
}

namespace {

bool OnX11()
{
	const char* driver = SDL_GetCurrentVideoDriver();
	return driver != nullptr && SDL_strcmp(driver, "x11") == 0;
}

// Made at the monitor's place and size and shown full screen from its first map, so SDL has
// nothing to change, and nothing to wait for, once it is up.
SDL_Window* OpenOnX11(const char* title, int32 display, const SDL_DisplayMode& desktop)
{
	SDL_Rect bounds;
	if (SDL_GetDisplayBounds(display, &bounds) != 0)
		bounds = SDL_Rect{0, 0, desktop.w, desktop.h};
	SDL_Window* window = SDL_CreateWindow(title, bounds.x, bounds.y, desktop.w, desktop.h,
		SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
	if (window == nullptr)
		return nullptr;
	AskX11FullScreenBeforeMapping(window);
	SDL_ShowWindow(window);
	return window;
}

// FULLSCREEN_DESKTOP covers the screen at the mode it has; it never changes the mode. The
// display is watched from before the window is shown: under Wayland showing it waits on the
// compositor.
SDL_Window* OpenElsewhere(const char* title, int32 display, const SDL_DisplayMode& desktop)
{
	SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED_DISPLAY(display),
		SDL_WINDOWPOS_UNDEFINED_DISPLAY(display), desktop.w, desktop.h,
		SDL_WINDOW_HIDDEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS
			| SDL_WINDOW_ALLOW_HIGHDPI);
	if (window == nullptr)
		return nullptr;
	WatchTheDisplayOf(window);
	SDL_ShowWindow(window);
	return window;
}

bool OnWayland()
{
	const char* driver = SDL_GetCurrentVideoDriver();
	return driver != nullptr && SDL_strcmp(driver, "wayland") == 0;
}

// A failure to open after SDL reached the compositor may be the compositor's going away.
std::string Failed(const std::string& what)
{
	if (OnWayland())
		EndIfTheWaylandCompositorIsGone();
	return what + SDL_GetError();
}

}  // namespace

SDL_Window* OpenFullScreenWindow(const char* title, int32 display, std::string* failure)
{
	SDL_DisplayMode desktop;
	if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
		*failure = Failed("SDL could not read the desktop's mode: ");
		return nullptr;
	}
	SDL_Window* window = OnX11() ? OpenOnX11(title, display, desktop)
		: OpenElsewhere(title, display, desktop);
	if (window == nullptr) {
		*failure = Failed("SDL could not open a window: ");
		return nullptr;
	}
	SDL_RaiseWindow(window);
	return window;
}

}  // namespace kit
