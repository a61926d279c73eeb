#include "SdlDisplayVideo.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include <SDL.h>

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
	// A touch tap arrives once, as a primary click, and a click is never made into a touch.
	SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
	SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
	SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
	SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
}

// The drivers to try in order; an empty name is SDL's own choice.
std::vector<std::string> DriversToTry()
{
	if (IsSet("SDL_VIDEODRIVER"))
		return {""};
	if (IsSet("WAYLAND_DISPLAY"))
		return {"wayland", "x11", ""};
	return {""};
}

bool StartDriver(const std::string& name)
{
	if (name.empty())
		SDL_ResetHint(SDL_HINT_VIDEODRIVER);
	else
		SDL_SetHint(SDL_HINT_VIDEODRIVER, name.c_str());
	return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool IsStandInVideoDriver(const char* name)
{
	return name != nullptr && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

bool StartSdlVideo(std::string* failure)
{
	SetInputHints();
	bool started = false;
	for (const std::string& driver : DriversToTry()) {
		if ((started = StartDriver(driver)))
			break;
	}
	if (!started) {
		*failure = std::string("SDL could not start video: ") + SDL_GetError();
		return false;
	}
	const char* driver = SDL_GetCurrentVideoDriver();
	if (!IsSet("SDL_VIDEODRIVER") && IsStandInVideoDriver(driver)) {
		*failure = std::string("no screen found (neither DISPLAY nor WAYLAND_DISPLAY leads to one; "
			"SDL offered only its \"") + driver + "\" driver)";
		StopSdlVideo();
		return false;
	}
	return true;
}

void StopSdlVideo()
{
	SDL_QuitSubSystem(SDL_INIT_VIDEO);
	SDL_Quit();
}

SDL_Window* OpenFullScreenWindow(const char* title, std::string* failure)
{
	SDL_DisplayMode desktop;
	if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
		*failure = std::string("SDL could not read the desktop's mode: ") + SDL_GetError();
		return nullptr;
	}
	// FULLSCREEN_DESKTOP covers the screen at the mode it has; it never changes the mode.
	SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED_DISPLAY(0),
		SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), desktop.w, desktop.h,
		SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
	if (window == nullptr) {
		*failure = std::string("SDL could not open a window: ") + SDL_GetError();
		return nullptr;
	}
	SDL_RaiseWindow(window);
	return window;
}

}  // namespace kit
