// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <vector>

#include <Surface.h>

struct SDL_Window;

namespace kit {

struct X11ScreenWindow;

// Sends a small area of the screen to an X11 window as a copy (XPutImage), so that the memory
// it came from may change again as soon as the request is written, while the server is still
// busy: a button's new look need not hold the screen until the server has put it. Only for a
// window of 24 or 32 bits whose pixels are those of the screen (XRGB8888), main thread only.
class SdlX11AreaCopy {
public:
	// Null where the window is no such X11 window.
	static std::unique_ptr<SdlX11AreaCopy> Open(SDL_Window* window);
	~SdlX11AreaCopy();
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
	explicit SdlX11AreaCopy(std::unique_ptr<X11ScreenWindow> window);

	std::unique_ptr<X11ScreenWindow> fX;
	std::vector<uint32> fCopy;
};

}  // namespace kit
