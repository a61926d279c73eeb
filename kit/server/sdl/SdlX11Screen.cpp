#include "SdlX11Screen.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit {

namespace {

// The size of the CRTC that lights the output, if there is one (no primary output is none).
bool LitSize(::Display* display, XRRScreenResources* resources, RROutput output, int32* width,
	int32* height)
{
	if (output == 0)
		return false;
	XRROutputInfo* info = XRRGetOutputInfo(display, resources, output);
	if (info == nullptr)
		return false;
	bool lit = false;
	if (info->crtc != 0) {
		if (XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, info->crtc)) {
			lit = crtc->mode != 0 && crtc->width > 0 && crtc->height > 0;
			if (lit) {
				*width = int32(crtc->width);
				*height = int32(crtc->height);
			}
			XRRFreeCrtcInfo(crtc);
		}
	}
	XRRFreeOutputInfo(info);
	return lit;
}

bool RandrSize(::Display* display, ::Window root, int32* width, int32* height)
{
	int eventBase = 0, errorBase = 0;
	if (!XRRQueryExtension(display, &eventBase, &errorBase))
		return false;
	XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
	if (resources == nullptr)
		return false;
	bool found = LitSize(display, resources, XRRGetOutputPrimary(display, root), width, height);
	for (int index = 0; !found && index < resources->noutput; index++)
		found = LitSize(display, resources, resources->outputs[index], width, height);
	XRRFreeScreenResources(resources);
	return found;
}

}  // namespace

bool ReadX11ScreenSize(SDL_Window* window, int32* width, int32* height)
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
	if (RandrSize(display, root, width, height))
		return true;
	*width = WidthOfScreen(attributes.screen);
	*height = HeightOfScreen(attributes.screen);
	return *width > 0 && *height > 0;
}

}  // namespace kit
