// SPDX-License-Identifier: MIT
#include "SdlX11FullScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit {

namespace {

// A window that may not be resized stays windowed under some window managers.
void UnpinSize(::Display* display, Window window)
{
	// Xlib allocates the structure, so it goes back through XFree. Without memory the window keeps
	// the hints it has.
	XSizeHints* hints = XAllocSizeHints();
	if (hints == nullptr)
		return;
	long supplied = 0;
	// Zero means the window has no size hints, so nothing pins it. Otherwise only the two limit
	// flags are cleared, and the other hints are written back as they were read.
	if (XGetWMNormalHints(display, window, hints, &supplied) != 0) {
		hints->flags &= ~(PMinSize | PMaxSize);
		XSetWMNormalHints(display, window, hints);
	}
	XFree(hints);
}

bool IsMapped(::Display* display, Window window)
{
	XWindowAttributes attributes;
	return XGetWindowAttributes(display, window, &attributes) != 0
		&& attributes.map_state != IsUnmapped;
}

}  // namespace

bool AskX11FullScreenBeforeMapping(SDL_Window* window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
		return false;
	::Display* display = info.info.x11.display;
	const Window xwindow = info.info.x11.window;
	// Once a window is mapped its state belongs to the window manager, and a client has to ask for
	// a change by message instead of writing the property.
	if (IsMapped(display, xwindow))
		return false;
	const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
	const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
	// The one atom replaces the whole list, so a state set earlier is dropped. Xlib takes 32-bit
	// property data as an array of longs, which is what an Atom is.
	XChangeProperty(display, xwindow, state, XA_ATOM, 32, PropModeReplace,
		reinterpret_cast<const unsigned char*>(&fullScreen), 1);
	UnpinSize(display, xwindow);
	XFlush(display);
	return true;
}

}  // namespace kit
