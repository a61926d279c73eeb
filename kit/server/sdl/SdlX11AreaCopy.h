// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

#include <Surface.h>

namespace kit {

struct X11ScreenWindow;

// Sends a small area of the screen to an X11 window as a copy (XPutImage), so that the memory
// it came from may change again as soon as the request is written, while the server is still
// busy: a button's new look need not hold the screen until the server has put it. Only for a
// window whose pixels are those of the screen (X11ScreenWindow), main thread only.
class SdlX11AreaCopy {
public:
	// The window outlives it.
	explicit SdlX11AreaCopy(const X11ScreenWindow& window) : fX(window) {}
	SdlX11AreaCopy(const SdlX11AreaCopy&) = delete;
	SdlX11AreaCopy& operator=(const SdlX11AreaCopy&) = delete;

	// Whether an area this large is sent as a copy: not when it is empty or larger than a copy
	// is worth.
	bool Takes(const PixelRect& area) const;
	// Copies area (within the screen) and writes the request; false, having sent nothing,
	// where it does not take the area.
	bool Send(const Surface& screen, const PixelRect& area);
	// Returns once the server has put what was sent.
	void Finish();

private:
	const X11ScreenWindow& fX;
	std::vector<uint32> fCopy;
};

}  // namespace kit
