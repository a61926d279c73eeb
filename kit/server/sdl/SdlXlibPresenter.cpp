// SPDX-License-Identifier: MIT
#include "SdlXlibPresenter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>


#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_syswm.h>

namespace kit {

struct SdlXlibPresenter::Connection {
	::Display* display = nullptr;
	::Window window = 0;
	Colormap colormap = 0;
	GC gc = nullptr;
};

namespace {

// A 5-bit channel as 8 bits, its top bits repeated below.
int32 Widen(int32 five)
{
	return (five << 3) | (five >> 2);
}

// A channel of 8 bits into the bits of mask, scaled to them.
unsigned long IntoMask(int32 value, unsigned long mask)
{
	if (mask == 0)
		return 0;
	int shift = 0;
	while (((mask >> shift) & 1) == 0)
		shift++;
	const unsigned long top = mask >> shift;
	return ((static_cast<unsigned long>(value) * top + 127) / 255) << shift;
}

}  // namespace

SdlXlibPresenter::SdlXlibPresenter(SDL_Window* window)
	: fWindow(window)
{
}

SdlXlibPresenter::~SdlXlibPresenter()
{
	if (!fX)
		return;
	if (fX->gc != nullptr)
		XFreeGC(fX->display, fX->gc);
}

bool SdlXlibPresenter::Open(std::string* failure)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(fWindow, &info) || info.subsystem != SDL_SYSWM_X11) {
		*failure = "the window is no X window";
		return false;
	}
	XWindowAttributes attributes;
	if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0
		|| attributes.depth != 8) {
		*failure = "the X window is not 8 bits deep";
		return false;
	}
	fX = std::make_unique<Connection>();
	fX->display = info.info.x11.display;
	fX->window = info.info.x11.window;
	fX->colormap = attributes.colormap;
	fX->gc = XCreateGC(fX->display, fX->window, 0, nullptr);
	const Visual& visual = *attributes.visual;
	if (visual.c_class != TrueColor && visual.c_class != DirectColor) {
		*failure = "the X window's visual has no bits of its own for each channel";
		return false;
	}
	MapByMasks(visual.red_mask, visual.green_mask, visual.blue_mask);
	if (visual.c_class == DirectColor)
		StoreRamps(visual.red_mask, visual.green_mask, visual.blue_mask);
	// Some window systems show nothing of a window until its first frame.
	UploadBlack();
	Show();
	return true;
}

// The visual takes each channel in bits of its own: a pixel is worked out, not looked up in a
// colormap.
void SdlXlibPresenter::MapByMasks(unsigned long redMask, unsigned long greenMask,
	unsigned long blueMask)
{
	fLookup.resize(32 * 32 * 32);
	for (int32 index = 0; index < 32 * 32 * 32; index++) {
		fLookup[index] = uint8(IntoMask(Widen(index >> 10), redMask)
			| IntoMask(Widen((index >> 5) & 31), greenMask) | IntoMask(Widen(index & 31), blueMask));
	}
	fBlack = Nearest(0xff000000u);
}

// A DirectColor window looks each channel up in its own colormap, which SDL fills unevenly
// where a channel has fewer bits than the colormap has entries. Each level of a channel gets
// its even share of the range instead, so that a pixel shows as MapByMasks meant it; without a
// window manager nobody puts the colormap in, so it is put in here.
void SdlXlibPresenter::StoreRamps(unsigned long redMask, unsigned long greenMask,
	unsigned long blueMask)
{
	std::vector<XColor> cells;
	for (const auto& [mask, flag] : {std::pair{redMask, DoRed}, std::pair{greenMask, DoGreen},
			 std::pair{blueMask, DoBlue}}) {
		if (mask == 0)
			continue;
		int shift = 0;
		while (((mask >> shift) & 1) == 0)
			shift++;
		const unsigned long top = mask >> shift;
		for (unsigned long level = 0; level <= top; level++) {
			XColor cell = {};
			cell.pixel = level << shift;
			const auto value = uint16(level * 65535 / top);
			cell.red = cell.green = cell.blue = value;
			cell.flags = char(flag);
			cells.push_back(cell);
		}
	}
	XStoreColors(fX->display, fX->colormap, cells.data(), int(cells.size()));
	XInstallColormap(fX->display, fX->colormap);
}

uint8 SdlXlibPresenter::Nearest(uint32 pixel) const
{
	const uint32 index = ((pixel >> 9) & 0x7c00) | ((pixel >> 6) & 0x03e0) | ((pixel >> 3) & 0x1f);
	return fLookup[index];
}

bool SdlXlibPresenter::Upload(const Surface& screen)
{
	if (screen.width <= 0 || screen.height <= 0)
		return false;
	fWidth = screen.width;
	fHeight = screen.height;
	fImage.resize(size_t(fWidth) * fHeight);
	for (size_t at = 0; at < fImage.size(); at++)
		fImage[at] = Nearest(screen.pixels[at]);
	return true;
}

void SdlXlibPresenter::UploadBlack()
{
	fWidth = fHeight = 0;
	fImage.clear();
}

void SdlXlibPresenter::Show()
{
	int32 windowWidth = 0, windowHeight = 0;
	SDL_GetWindowSizeInPixels(fWindow, &windowWidth, &windowHeight);
	XSetForeground(fX->display, fX->gc, fBlack);
	if (fWidth < windowWidth)
		XFillRectangle(fX->display, fX->window, fX->gc, fWidth, 0, windowWidth - fWidth,
			windowHeight);
	if (fHeight < windowHeight)
		XFillRectangle(fX->display, fX->window, fX->gc, 0, fHeight, windowWidth,
			windowHeight - fHeight);
	if (!fImage.empty()) {
		// The image only borrows the pixels: it is never destroyed through Xlib.
		XImage image = {};
		image.width = fWidth;
		image.height = fHeight;
		image.format = ZPixmap;
		image.data = reinterpret_cast<char*>(fImage.data());
		image.byte_order = ImageByteOrder(fX->display);
		image.bitmap_unit = 8;
		image.bitmap_bit_order = BitmapBitOrder(fX->display);
		image.bitmap_pad = 8;
		image.depth = 8;
		image.bytes_per_line = fWidth;
		image.bits_per_pixel = 8;
		if (XInitImage(&image) != 0)
			XPutImage(fX->display, fX->window, fX->gc, &image, 0, 0, 0, 0, fWidth, fHeight);
	}
	XFlush(fX->display);
}

}  // namespace kit
