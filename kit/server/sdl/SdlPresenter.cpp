#include "SdlPresenter.h"

#include <SDL.h>
#include <SdlRendererPresenter.h>
#include <SdlSurfacePresenter.h>

namespace kit {

namespace {

bool SoftwareRenderingAsked()
{
	const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
	return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::Open(SDL_Window* window, std::string* failure)
{
	if (SoftwareRenderingAsked()) {
		// Unless told not to, SDL stands an OpenGL texture in for the window's surface, even
		// under its software renderer: a third of a second more to start, and another copy
		// between the frame and the screen.
		SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
		auto direct = std::make_unique<SdlSurfacePresenter>(window);
		if (direct->Open(failure))
			return direct;
	}
	auto rendered = std::make_unique<SdlRendererPresenter>();
	if (rendered->Open(window, failure))
		return rendered;
	return nullptr;
}

}  // namespace kit
