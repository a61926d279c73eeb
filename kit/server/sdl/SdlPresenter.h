#pragma once

#include <memory>
#include <string>

#include <Surface.h>

struct SDL_Renderer;
struct SDL_Window;

namespace kit {

// Puts the composed screen on the window 1:1: one screen pixel is one window pixel, never
// scaled or filtered. Main thread only.
class SdlPresenter {
public:
	// The presenter for this window: straight onto the window's own surface when the user
	// asked for software rendering (or no renderer can be made), else through an SDL renderer
	// with vsync where it has it. Null, with the reason, when neither works.
	static std::unique_ptr<SdlPresenter> Open(SDL_Window* window, std::string* failure);

	virtual ~SdlPresenter() = default;

	// The renderer whose output size is the screen's, or null when there is none.
	virtual SDL_Renderer* Renderer() const { return nullptr; }
	// Takes a copy of the screen; the caller holds the screen's lock.
	virtual bool Upload(const Surface& screen) = 0;
	// As an upload of a screen all black.
	virtual void UploadBlack() = 0;
	// Shows the last upload at the window's left-top corner, black where it does not reach.
	virtual void Show() = 0;
};

}  // namespace kit
