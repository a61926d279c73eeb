// SPDX-License-Identifier: MIT
#include "SdlX11AreaCopy.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

#include <SdlX11Pixels.h>

namespace kit {

namespace {

// A button's look is a few thousand pixels; past this the shared-memory put of the whole
// screen costs less than sending a copy through the socket.
constexpr int64 kLargestCopy = 64 * 1024;

}  // namespace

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
	XImage image;
	if (!fX.BorrowPixels(&image, fCopy.data(), sent.Width(), sent.Height()))
		return false;
	XPutImage(fX.display, fX.window, fX.gc, &image, 0, 0, sent.left, sent.top, sent.Width(),
		sent.Height());
	XFlush(fX.display);
	return true;
}

void SdlX11AreaCopy::Finish()
{
	XSync(fX.display, False);
}

}  // namespace kit
