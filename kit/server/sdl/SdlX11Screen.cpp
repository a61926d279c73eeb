// SPDX-License-Identifier: MIT
#include "SdlX11Screen.h"

#include <memory>

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit {

namespace {

// Asks the X server through RandR which monitors are lit, where they are and how large.
// ListX11Monitors opens its own connection and goes through every X screen, while
// ReadX11ScreenSize and X11ConnectionDescriptor use the connection SDL holds for a window. Both
// RandR paths end in LitCrtc, which follows an output to the CRTC that drives it and copies out
// its rectangle. Records from the RandR library are freed here once read, on the early returns
// too.
struct Crtc {
	int32 x = 0;
	int32 y = 0;
	int32 width = 0;
	int32 height = 0;
};

// Where the CRTC that lights the output is, if there is one (no primary output is none). SDL
// lists no output that says it is disconnected.
bool LitCrtc(::Display* display, XRRScreenResources* resources, RROutput output, Crtc* lit,
	bool connectedOnly = false)
{
	if (output == 0)
		return false;
	XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
	if (info == nullptr)
		return false;
	bool found = false;
	// An output without a CRTC shows nothing. An unplugged output can keep its CRTC until someone
	// reconfigures it, so connectedOnly leaves that one out; an output whose connection is unknown
	// still passes.
	if (info->crtc != 0 && !(connectedOnly && info->connection == RR_Disconnected)) {
		if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
			// A CRTC with no mode is switched off. The caller's rectangle is written only when the
			// CRTC is lit, so a failed try leaves it alone.
			found = crtc->mode != 0 && crtc->width > 0 && crtc->height > 0;
			if (found)
				*lit = Crtc{crtc->x, crtc->y, int32(crtc->width), int32(crtc->height)};
			XRRFreeCrtcInfo(crtc);
		}
	}
	XRRFreeOutputInfo(info);
	return found;
}

// Tries the wanted output, then the primary one, then the rest in the server's order, and stops at
// the first that is lit. On false, width and height are untouched, so the caller can fill them
// another way.
bool RandrSize(::Display* display, ::Window root, RROutput wanted, int32* width, int32* height)
{
	int eventBase = 0, errorBase = 0;
	if (!XRRQueryExtension(display, &eventBase, &errorBase))
		return false;
	// The current resources are what the server already knows; asking for them does not make it
	// probe the hardware, which can be slow.
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
	if (resources == nullptr)
		return false;
	Crtc crtc;
	bool found = LitCrtc(display, resources, wanted, &crtc)
		|| LitCrtc(display, resources, XRRGetOutputPrimary(display, root), &crtc);
	for (int index = 0; !found && index < resources->noutput; index++)
		found = LitCrtc(display, resources, resources->outputs[index], &crtc);
	XRRFreeScreenResources(resources);
	if (found) {
		*width = crtc.width;
		*height = crtc.height;
	}
	return found;
}

struct CloseDisplay {
	void operator()(::Display* display) const { XCloseDisplay(display); }
};

// SDL's own reading of a screen's resources: the current ones, or probed when they list no
// outputs.
XRRScreenResources* ScreenResources(::Display* display, ::Window root)
{
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
	if (resources != nullptr && resources->noutput > 0)
		return resources;
	// The empty list is freed before the probe replaces it. The caller frees what is returned,
	// which may be null.
	if (resources != nullptr)
		XRRFreeScreenResources(resources);
	return XRRGetScreenResources(display, root);
}

// Appends the lit outputs of one screen. primaryOnly matters on the default screen alone, which is
// visited twice, once for its primary output and once for the others.
void AddScreenMonitors(::Display* display, int screen, bool primaryOnly, X11Monitors* monitors)
{
	const ::Window root = RootWindow(display, screen);
	XRRScreenResources* resources = ScreenResources(display, root);
	if (resources == nullptr)
		return;
	const RROutput primary = XRRGetOutputPrimary(display, root);
	for (int index = 0; index < resources->noutput; index++) {
		const RROutput output = resources->outputs[index];
		// The default screen's primary output is listed first, and only then.
		const bool isPrimary = primary != 0 && output == primary;
		// With outputs A and B on the default screen and B primary, the first pass adds B and the
		// second adds A. On another screen the test is skipped, and its primary output keeps its
		// place in the list.
		if (screen == monitors->defaultScreen && isPrimary != primaryOnly)
			continue;
		Crtc crtc;
		if (!LitCrtc(display, resources, output, &crtc, true))
			continue;
		X11Monitor monitor;
		monitor.screen = screen;
		monitor.output = output;
		monitor.x = crtc.x;
		monitor.y = crtc.y;
		monitor.width = crtc.width;
		monitor.height = crtc.height;
		monitor.depth = DefaultDepth(display, screen);
		monitor.primary = isPrimary;
		monitors->monitors.push_back(monitor);
	}
	XRRFreeScreenResources(resources);
}

// ":1.2" is ":1" on screen 2; "host:0" has no screen number.
std::string ServerName(const char* name)
{
	std::string text = name != nullptr ? name : "";
	// The search for the dot starts at the last colon, so dots in a host name stay: "box.lan:0.1"
	// gives "box.lan:0".
	const size_t colon = text.rfind(':');
	if (colon == std::string::npos)
		return text;
	const size_t dot = text.find('.', colon);
	return dot == std::string::npos ? text : text.substr(0, dot);
}

}  // namespace

bool ListX11Monitors(X11Monitors* monitors)
{
	// A null name makes Xlib use DISPLAY. The connection closes on every return.
	std::unique_ptr<::Display, CloseDisplay> display(XOpenDisplay(nullptr));
	if (display == nullptr)
		return false;
	int eventBase = 0, errorBase = 0, major = 0, minor = 0;
	// The current resources and the primary output are both RandR 1.3 requests, so an older server
	// is turned away before they are sent. The caller's list is not touched until this has passed.
	if (!XRRQueryExtension(display.get(), &eventBase, &errorBase)
		|| !XRRQueryVersion(display.get(), &major, &minor) || major < 1
		|| (major == 1 && minor < 3))
		return false;
	*monitors = X11Monitors();
	// AddScreenMonitors compares against defaultScreen, so it is set before the first pass.
	monitors->defaultScreen = DefaultScreen(display.get());
	monitors->screenCount = ScreenCount(display.get());
	monitors->serverName = ServerName(DisplayString(display.get()));
	AddScreenMonitors(display.get(), monitors->defaultScreen, true, monitors);
	for (int screen = 0; screen < monitors->screenCount; screen++)
		AddScreenMonitors(display.get(), screen, false, monitors);
	return true;
}

bool ReadX11ScreenSize(SDL_Window* window, unsigned long output, int32* width, int32* height)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return false;
	::Display* display = info.info.x11.display;
	XWindowAttributes attributes;
	if (XGetWindowAttributes(display, info.info.x11.window, &attributes) == 0)
		return false;
	const ::Window root = attributes.root;
	// This fails without RandR or with no lit output; the size then comes from Xlib's record of
	// the screen.
	if (RandrSize(display, root, output, width, height))
		return true;
	*width = WidthOfScreen(attributes.screen);
	*height = HeightOfScreen(attributes.screen);
	return *width > 0 && *height > 0;
}

int X11ConnectionDescriptor(SDL_Window* window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
		return -1;
	// The descriptor remains the connection's: it can be waited on, but closing it would cut SDL
	// off from the server.
	return ConnectionNumber(info.info.x11.display);
}

}  // namespace kit
