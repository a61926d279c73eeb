// SPDX-License-Identifier: MIT
#include "SdlX11AreaCopy.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit {

namespace {

// A button's look is a few thousand pixels; past this the shared-memory put of the whole
// screen costs less than sending a copy through the socket.
constexpr int64 kLargestCopy = 64 * 1024;

bool HasScreenPixels(::Display* display, const XWindowAttributes& attributes)
{
	const Visual* visual = attributes.visual;
	if ((attributes.depth != 24 && attributes.depth != 32) || visual == nullptr
		|| visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
		|| visual->blue_mask != 0xff)
		return false;
	int count = 0;
	XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
	bool thirtyTwoBits = false;
	for (int index = 0; index < count; index++) {
		if (formats[index].depth == attributes.depth)
			thirtyTwoBits = formats[index].bits_per_pixel == 32;
	}
	if (formats != nullptr)
		XFree(formats);
	return thirtyTwoBits;
}

// The order of a pixel's bytes in this machine's memory, which is the copy's.
int HostByteOrder()
{
	const uint32 probe = 1;
	uint8 first = 0;
	std::memcpy(&first, &probe, 1);
	return first == 1 ? LSBFirst : MSBFirst;
}

}  // namespace

struct SdlX11AreaCopy::Connection {
	::Display* display = nullptr;
	Window window = 0;
	GC gc = nullptr;
	Visual* visual = nullptr;
	int depth = 0;
};

std::unique_ptr<SdlX11AreaCopy> SdlX11AreaCopy::Open(SDL_Window* window)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
		return nullptr;
	auto x = std::make_unique<Connection>();
	x->display = info.info.x11.display;
	x->window = info.info.x11.window;
	XWindowAttributes attributes;
	if (XGetWindowAttributes(x->display, x->window, &attributes) == 0
		|| !HasScreenPixels(x->display, attributes))
		return nullptr;
	x->visual = attributes.visual;
	x->depth = attributes.depth;
	x->gc = XCreateGC(x->display, x->window, 0, nullptr);
	if (x->gc == nullptr)
		return nullptr;
	return std::unique_ptr<SdlX11AreaCopy>(new SdlX11AreaCopy(std::move(x)));
}

SdlX11AreaCopy::SdlX11AreaCopy(std::unique_ptr<Connection> connection)
	: fX(std::move(connection))
{
}

SdlX11AreaCopy::~SdlX11AreaCopy()
{
	XFreeGC(fX->display, fX->gc);
}

bool SdlX11AreaCopy::Takes(const PixelRect& area) const
{
	return !area.IsEmpty() && int64(area.Width()) * area.Height() <= kLargestCopy;
}

bool SdlX11AreaCopy::Send(const Surface& screen, const PixelRect& area)
{
	const PixelRect sent = area.Intersect(screen.Bounds());
	if (!Takes(sent))
		return false;
	fCopy.resize(size_t(sent.Width()) * sent.Height());
	for (int32 y = sent.top; y <= sent.bottom; y++) {
		std::memcpy(fCopy.data() + size_t(y - sent.top) * sent.Width(), screen.Row(y) + sent.left,
			size_t(sent.Width()) * 4);
	}
	XImage image = {};
	image.width = sent.Width();
	image.height = sent.Height();
	image.format = ZPixmap;
	image.data = reinterpret_cast<char*>(fCopy.data());
	image.byte_order = HostByteOrder();
	image.bitmap_unit = 32;
	image.bitmap_bit_order = image.byte_order;
	image.bitmap_pad = 32;
	image.depth = fX->depth;
	image.bytes_per_line = sent.Width() * 4;
	image.bits_per_pixel = 32;
	image.red_mask = fX->visual->red_mask;
	image.green_mask = fX->visual->green_mask;
	image.blue_mask = fX->visual->blue_mask;
	if (XInitImage(&image) == 0)
		return false;
	XPutImage(fX->display, fX->window, fX->gc, &image, 0, 0, sent.left, sent.top, sent.Width(),
		sent.Height());
	XFlush(fX->display);
	return true;
}

void SdlX11AreaCopy::Finish()
{
	XSync(fX->display, False);
}

}  // namespace kit
