// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <SdlPresenter.h>
#include <SdlX11AreaCopy.h>
#include <SdlX11FrameAhead.h>
#include <SdlX11Pixels.h>

struct SDL_Surface;

namespace kit {

// Presents by writing the screen straight into the window's own surface (under X11 the shared
// memory image the server reads) and handing that to the window system: what SDL's software
// renderer does, without its texture and the copy through it.
class SdlSurfacePresenter : public SdlPresenter {
public:
	explicit SdlSurfacePresenter(SDL_Window* window) : fWindow(window) {}

	// False, with the reason, when the window has no surface of its own in pixels. With SDL's
	// framebuffer acceleration on, the surface would be a texture's stand-in; SdlPresenter::Open
	// turns it off first.
	bool Open(std::string* failure);

	bool Upload(const Surface& screen) override;
	bool Upload(const Surface& screen, const PixelRect& area) override;
	uint32* LendableMemory(int32* width, int32* height) override;
	void UploadBlack() override;
	void Show() override;
	void Show(const PixelRect& area) override;
	bool ShowCopy(const Surface& screen, const PixelRect& area) override;
	void FinishShowing() override;
	SdlX11FrameAhead* FrameAhead() override { return fFrameAhead.get(); }

private:
	// The window's surface at its current size; SDL makes a new one after a resize.
	SDL_Surface* WindowSurface(std::string* failure = nullptr);

	SDL_Window* fWindow;
	// The surface the last whole screen went to: an area alone may go only there.
	SDL_Surface* fUploadedTo = nullptr;
	// Under X11, where the window's pixels are the screen's; the window goes after both.
	std::unique_ptr<X11ScreenWindow> fX11;
	std::unique_ptr<SdlX11AreaCopy> fAreaCopy;
	std::unique_ptr<SdlX11FrameAhead> fFrameAhead;
};

}  // namespace kit
