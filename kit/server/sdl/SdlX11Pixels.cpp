// SPDX-License-Identifier: MIT
#include "SdlX11Pixels.h"

#include <cstring>

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit {

namespace {

// The order of a pixel's bytes in this machine's memory, which is the image's.
int HostByteOrder()
{
	// A little-endian machine stores 1 as the bytes 1, 0, 0, 0, so the first byte is 1; on a
	// big-endian one it is 0.
	const uint32 probe = 1;
	uint8 first = 0;
	std::memcpy(&first, &probe, 1);
	return first == 1 ? LSBFirst : MSBFirst;
}

// The depth alone does not settle the layout: a server may pack 24-bit pixels into 3 bytes. So the
// channel masks are compared first, then the server's image format for this depth must have 32
// bits a pixel.
bool HasScreenPixels(::Display* display, const XWindowAttributes& attributes)
{
	const Visual* visual = attributes.visual;
	if ((attributes.depth != 24 && attributes.depth != 32) || visual == nullptr
		|| visual->red_mask != 0xff0000 || visual->green_mask != 0xff00
		|| visual->blue_mask != 0xff)
		return false;
	int count = 0;
	// On failure the list is null and the count stays 0, so the loop does not run and the answer
	// is false.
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

}  // namespace

std::unique_ptr<X11ScreenWindow> X11ScreenWindow::Open(SDL_Window* window)
{
	SDL_SysWMinfo info;
	// SDL reads the version from the structure before it fills in the rest, so it has to be set
	// first.
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
		return nullptr;
	XWindowAttributes attributes;
	if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0
		|| !HasScreenPixels(info.info.x11.display, attributes))
		return nullptr;
	auto x = std::make_unique<X11ScreenWindow>();
	x->display = info.info.x11.display;
	x->window = info.info.x11.window;
	x->visual = attributes.visual;
	x->depth = attributes.depth;
	// If this fails, x is destroyed with a null gc, which the destructor passes over.
	x->gc = XCreateGC(x->display, x->window, 0, nullptr);
	if (x->gc == nullptr)
		return nullptr;
	return x;
}

X11ScreenWindow::~X11ScreenWindow()
{
	// The display and the window are SDL's; the graphics context alone was made here.
	if (gc != nullptr)
		XFreeGC(display, gc);
}

bool X11ScreenWindow::BorrowPixels(XImage* image, const uint32* pixels, int32 width,
	int32 height) const
{
	*image = XImage{};
	image->width = width;
	image->height = height;
	image->format = ZPixmap;
	// XImage has no const data pointer. Putting the image only reads through it.
	image->data = reinterpret_cast<char*>(const_cast<uint32*>(pixels));
	image->byte_order = HostByteOrder();
	image->bitmap_unit = 32;
	image->bitmap_bit_order = image->byte_order;
	image->bitmap_pad = 32;
	image->depth = depth;
	// Rows follow each other without a gap: 10 pixels make 40 bytes.
	image->bytes_per_line = width * 4;
	image->bits_per_pixel = 32;
	image->red_mask = visual->red_mask;
	image->green_mask = visual->green_mask;
	image->blue_mask = visual->blue_mask;
	// XInitImage checks the fields and sets the image's functions from them, so it comes after
	// every field is filled in.
	return XInitImage(image) != 0;
}

}  // namespace kit
