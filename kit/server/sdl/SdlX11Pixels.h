// SPDX-License-Identifier: MIT
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

#include <SupportDefs.h>

struct SDL_Window;

namespace kit {

// SDL's X window where its pixels are laid out as the screen's (XRGB8888: 24 or 32 bits deep,
// red, green and blue in the bytes of 0x00RRGGBB, 32 bits a pixel in an image), reached
// through SDL's connection, with a graphics context of its own. Main thread only.
struct X11ScreenWindow {
	// Null where the window is no such X window.
	static std::unique_ptr<X11ScreenWindow> Open(SDL_Window* window);
	~X11ScreenWindow();

	// An image of the window's depth over width x height pixels of the screen's layout, rows
	// without padding; the image only borrows them and is never destroyed through Xlib. False
	// where Xlib takes no such image.
	bool BorrowPixels(XImage* image, const uint32* pixels, int32 width, int32 height) const;

	::Display* display = nullptr;
	Window window = 0;
	GC gc = nullptr;
	Visual* visual = nullptr;
	int depth = 0;
};

}  // namespace kit
