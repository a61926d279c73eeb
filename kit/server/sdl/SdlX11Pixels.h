// SPDX-License-Identifier: MIT
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <SupportDefs.h>

namespace kit {

// Whether an X window's pixels are laid out as the screen's (XRGB8888): 24 or 32 bits deep,
// red, green and blue in the bytes of 0x00RRGGBB, 32 bits a pixel in an image.
bool HasScreenPixels(::Display* display, const XWindowAttributes& attributes);

// An image of the window's depth over width x height pixels of the screen's layout, rows
// without padding; the image only borrows them and is never destroyed through Xlib. False where
// Xlib takes no such image.
bool BorrowScreenPixels(XImage* image, const uint32* pixels, int32 width, int32 height, int depth,
	const Visual& visual);

}  // namespace kit
