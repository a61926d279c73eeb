// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include <GraphicsDefs.h>
#include <Surface.h>

struct SDL_Renderer;
struct SDL_Window;

namespace kit {

class SdlX11FrameAhead;

// Puts the composed screen on the window 1:1: one screen pixel is one window pixel, never
// scaled or filtered. Main thread only.
class SdlPresenter {
public:
	// The presenter for this window, the fastest that shows it exactly: straight onto the
	// window's own surface where the pixels are drawn on the CPU anyway (no GPU, a software
	// OpenGL such as llvmpipe, or software rendering asked for), else through an SDL renderer
	// with vsync; on an X visual SDL has no format for, through Xlib. Null, with the reasons,
	// when none works.
	static std::unique_ptr<SdlPresenter> Open(SDL_Window* window, std::string* failure);

	virtual ~SdlPresenter() = default;

	// The renderer whose output size is the screen's, or null when there is none.
	virtual SDL_Renderer* Renderer() const { return nullptr; }
	// The screen's colour space where SDL has no pixel format for it, else B_NO_COLOR_SPACE.
	virtual color_space ColorSpace() const { return B_NO_COLOR_SPACE; }
	// Takes a copy of the screen; the caller holds the screen's lock.
	virtual bool Upload(const Surface& screen) = 0;
	// As Upload, where only area differs from the last upload.
	virtual bool Upload(const Surface& screen, const PixelRect& area)
	{
		(void)area;
		return Upload(screen);
	}
	// The memory the window system reads the window's pixels from, where the screen's pixels
	// can be kept in it as they are (width x height, no padding), else null. It stays valid
	// until the window's size changes.
	virtual uint32* LendableMemory(int32* width, int32* height)
	{
		(void)width;
		(void)height;
		return nullptr;
	}
	// As an upload of a screen all black.
	virtual void UploadBlack() = 0;
	// Shows the last upload at the window's left-top corner, black where it does not reach.
	virtual void Show() = 0;
	// As Show, where only area differs from what the window shows.
	virtual void Show(const PixelRect& area)
	{
		(void)area;
		Show();
	}
	// As Upload(screen, area) then Show(area), for an area small enough to be sent as a copy:
	// once it returns, the screen may change again while FinishShowing waits for the window
	// system. False, having shown nothing, where the area is not sent so.
	virtual bool ShowCopy(const Surface& screen, const PixelRect& area)
	{
		(void)screen;
		(void)area;
		return false;
	}
	// Returns once what ShowCopy sent is on the screen.
	virtual void FinishShowing() {}
	// What has the window system draw frames of fills and shapes itself, where it can: under
	// X11, on the window whose memory is lent (LendableMemory). Null elsewhere.
	virtual SdlX11FrameAhead* FrameAhead() { return nullptr; }
};

}  // namespace kit
