// SPDX-License-Identifier: MIT
#include "SdlMonitors.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SdlDisplayVideo.h>

namespace kit {

namespace {

// Lists SDL's displays as monitors and settles which one the window opens on. ReadSdlMonitors
// fills each entry from SDL, then pairs the entries with the X server's monitors, which may move
// the default. PlaceOnMonitor picks from that list and checks that a window placed by position
// would land on the chosen monitor. Where it would not, and the monitor is alone on its X screen,
// video restarts there, and the list read before no longer describes SDL's displays.
bool DriverIs(const char* name)
{
	const char* driver = SDL_GetCurrentVideoDriver();
	return driver != nullptr && std::strcmp(driver, name) == 0;
}

// SDL 2 gives a Wayland output's desktop mode in points; its native mode, the largest one,
// is in pixels.
void PhysicalSize(int32 display, const SDL_DisplayMode& desktop, int32* width, int32* height)
{
	*width = desktop.w;
	*height = desktop.h;
	if (!DriverIs("wayland"))
		return;
	// The search starts from the desktop's size, which stays if no mode has a larger area. A
	// desktop of 1280x720 points with a 2560x1440 mode comes out as 2560x1440. Areas are compared
	// in 64 bits so that the products cannot overflow.
	const int count = SDL_GetNumDisplayModes(display);
	for (int index = 0; index < count; index++) {
		SDL_DisplayMode mode;
		if (SDL_GetDisplayMode(display, index, &mode) == 0
			&& int64(mode.w) * mode.h > int64(*width) * *height) {
			*width = mode.w;
			*height = mode.h;
		}
	}
}

// SDL's displays are the X server's monitors less those SDL passes over, in the same order.
void MatchX11Monitors(std::vector<SdlMonitor>* monitors, std::string* serverName)
{
	X11Monitors x11;
	if (!DriverIs("x11") || !ListX11Monitors(&x11))
		return;
	*serverName = x11.serverName;
	// The position only moves forward, as both lists share one order. With server monitors A, B
	// and C and SDL displays A and C, B is used up while looking for C.
	size_t next = 0;
	for (SdlMonitor& monitor : *monitors) {
		while (next < x11.monitors.size()) {
			const X11Monitor& candidate = x11.monitors[next++];
			if (candidate.x == monitor.x && candidate.y == monitor.y
				&& candidate.width == monitor.info.width
				&& candidate.height == monitor.info.height) {
				monitor.hasX11 = true;
				monitor.x11 = candidate;
				break;
			}
		}
		// One display without a match puts the whole pairing in doubt, so all matches are dropped.
		// From here on either every monitor has its X11 part or none does.
		if (!monitor.hasX11) {
			for (SdlMonitor& unmatched : *monitors)
				unmatched.hasX11 = false;
			return;
		}
	}
	// Under X11 the default is the primary monitor of DISPLAY's screen, or its first.
	auto onDefaultScreen = [&](const SdlMonitor& monitor) {
		return monitor.x11.screen == x11.defaultScreen;
	};
	auto chosen = std::find_if(monitors->begin(), monitors->end(),
		[&](const SdlMonitor& monitor) { return onDefaultScreen(monitor) && monitor.x11.primary; });
	if (chosen == monitors->end())
		chosen = std::find_if(monitors->begin(), monitors->end(), onDefaultScreen);
	// With no monitor on the default screen, the first display stays the default, as
	// ReadSdlMonitors set it.
	if (chosen == monitors->end())
		return;
	for (SdlMonitor& monitor : *monitors)
		monitor.info.isDefault = &monitor == &*chosen;
}

// The display SDL puts a window on that is to cover display index: the first whose bounds
// hold the window's centre.
int32 DisplayReached(const std::vector<SdlMonitor>& monitors, int32 index)
{
	const SdlMonitor& target = monitors[size_t(index)];
	// A 1920x1080 monitor at 1920,0 has its centre at 2880,540. Where two X screens both start at
	// 0,0, that point can lie in a display listed earlier, and the earlier one wins.
	const SDL_Point centre = {target.x + target.info.width / 2, target.y + target.info.height / 2};
	for (const SdlMonitor& monitor : monitors) {
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(monitor.info.index, &bounds) == 0
			&& SDL_EnclosePoints(&centre, 1, &bounds, nullptr) == SDL_TRUE)
			return monitor.info.index;
	}
	return index;
}

std::string NoSuchMonitor(int32 monitor, size_t count)
{
	// The count must be at least 1, since count - 1 would wrap at zero; PlaceOnMonitor turns an
	// empty list away first.
	return "there is no display " + std::to_string(monitor) + "; "
		+ (count == 1 ? std::string("the only display is 0")
					  : "the displays are 0 to " + std::to_string(count - 1));
}

}  // namespace

std::vector<SdlMonitor> ReadSdlMonitors(std::string* x11ServerName)
{
	std::vector<SdlMonitor> monitors;
	const int count = SDL_GetNumVideoDisplays();
	for (int index = 0; index < count; index++) {
		SdlMonitor monitor;
		monitor.info.index = index;
		const char* name = SDL_GetDisplayName(index);
		monitor.info.name = name != nullptr ? name : "";
		SDL_DisplayMode desktop;
		if (SDL_GetDesktopDisplayMode(index, &desktop) == 0) {
			PhysicalSize(index, desktop, &monitor.info.width, &monitor.info.height);
			monitor.info.bitsPerPixel = int32(SDL_BITSPERPIXEL(desktop.format));
			monitor.info.refreshRate = desktop.refresh_rate;
		}
		SDL_Rect bounds;
		if (SDL_GetDisplayBounds(index, &bounds) == 0) {
			monitor.x = bounds.x;
			monitor.y = bounds.y;
		}
		// Provisional: MatchX11Monitors may give the flag to another monitor.
		monitor.info.isDefault = index == 0;
		monitors.push_back(monitor);
	}
	std::string serverName;
	MatchX11Monitors(&monitors, &serverName);
	if (x11ServerName != nullptr)
		*x11ServerName = serverName;
	for (SdlMonitor& monitor : monitors) {
		// An unknown desktop format counts 0 bits a pixel, so the X server's depth fills in. This
		// has to follow the matching, which sets hasX11.
		if (monitor.info.bitsPerPixel == 0 && monitor.hasX11)
			monitor.info.bitsPerPixel = monitor.x11.depth;
	}
	return monitors;
}

bool PlaceOnMonitor(int32 monitor, SdlPlacement* placement, std::string* failure)
{
	std::string serverName;
	const std::vector<SdlMonitor> monitors = ReadSdlMonitors(&serverName);
	if (monitors.empty()) {
		*failure = std::string("SDL sees no display: ") + SDL_GetError();
		return false;
	}
	int32 index = monitor;
	if (monitor == B_DEFAULT_MONITOR) {
		index = 0;
		for (const SdlMonitor& candidate : monitors) {
			if (candidate.info.isDefault)
				index = candidate.info.index;
		}
	}
	if (index < 0 || size_t(index) >= monitors.size()) {
		*failure = NoSuchMonitor(monitor, monitors.size());
		return false;
	}
	const SdlMonitor& chosen = monitors[size_t(index)];
	placement->display = index;
	placement->x11Output = chosen.hasX11 ? chosen.x11.output : 0;
	// Without an X server's monitor there are no X screens to tell apart, and SDL's index is
	// enough.
	if (!chosen.hasX11)
		return true;
	const SdlMonitor& reached = monitors[size_t(DisplayReached(monitors, index))];
	// Compared by screen and rectangle, not by index, so a mirror of the monitor listed earlier
	// counts as reached.
	if (reached.x11.screen == chosen.x11.screen && reached.x == chosen.x && reached.y == chosen.y
		&& reached.info.width == chosen.info.width && reached.info.height == chosen.info.height)
		return true;
	// SDL without RandR sees the X screen as one display, which is this monitor only when the
	// screen has no other.
	const auto onItsScreen = std::count_if(monitors.begin(), monitors.end(),
		[&](const SdlMonitor& other) { return other.x11.screen == chosen.x11.screen; });
	// The screen numbers can be compared for all entries, because a match for the chosen monitor
	// means that every monitor was matched.
	if (onItsScreen != 1) {
		*failure = "display " + std::to_string(index) + " is on X screen "
			+ std::to_string(chosen.x11.screen)
			+ " beside other monitors, where SDL cannot place a window";
		return false;
	}
	// A server name of ":1" and X screen 1 make ":1.1".
	if (!RestartSdlVideoOnX11Screen(serverName + "." + std::to_string(chosen.x11.screen), failure))
		return false;
	// The restarted video has that X screen as its one display, hence 0 instead of the old index;
	// x11Output keeps the output found before the restart.
	placement->display = 0;
	return true;
}

}  // namespace kit
