// SPDX-License-Identifier: MIT
#include "SdlPresenter.h"

#include <cstring>

#include <dirent.h>

#include <SDL.h>
#include <SdlRendererPresenter.h>
#include <SdlSurfacePresenter.h>
#include <SdlXlibPresenter.h>

namespace kit {

namespace {

const char* AskedRenderDriver()
{
	const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
	return driver != nullptr && *driver != '\0' ? driver : nullptr;
}

bool SoftwareRenderingAsked()
{
	const char* driver = AskedRenderDriver();
	return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

// Without a device node of a GPU, every renderer SDL could make draws on the CPU.
bool HasGpuDevice()
{
	DIR* folder = opendir("/dev/dri");
	if (folder == nullptr)
		return false;
	bool found = false;
	while (const dirent* entry = readdir(folder)) {
		if (std::strncmp(entry->d_name, "renderD", 7) == 0
			|| std::strncmp(entry->d_name, "card", 4) == 0) {
			found = true;
			break;
		}
	}
	closedir(folder);
	return found;
}

// SDL's own software renderer, or OpenGL that Mesa rasterises on the CPU: the pixels are drawn
// there all the same, then copied once more on the way to the screen.
bool DrawsOnTheCpu(SDL_Renderer* renderer)
{
	SDL_RendererInfo info;
	if (SDL_GetRendererInfo(renderer, &info) != 0)
		return false;
	if (std::strcmp(info.name, "software") == 0)
		return true;
	if (std::strncmp(info.name, "opengl", 6) != 0)
		return false;
	// The renderer's context is current on this thread once it is made.
	constexpr unsigned int kGlRenderer = 0x1f01;
	using GetString = const unsigned char* (*)(unsigned int);
	auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
	const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(kGlRenderer))
		: nullptr;
	if (name == nullptr)
		return false;
	for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
		if (std::strstr(name, software) != nullptr)
			return true;
	}
	return false;
}

std::unique_ptr<SdlPresenter> OpenSurface(SDL_Window* window, std::string* failure)
{
	// Unless told not to, SDL stands an OpenGL texture in for the window's surface, even under
	// its software renderer: a third of a second more to start, and another copy between the
	// frame and the screen.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	auto direct = std::make_unique<SdlSurfacePresenter>(window);
	if (direct->Open(failure))
		return direct;
	return nullptr;
}

std::unique_ptr<SdlPresenter> OpenRenderer(SDL_Window* window, std::string* failure)
{
	auto rendered = std::make_unique<SdlRendererPresenter>();
	if (rendered->Open(window, failure))
		return rendered;
	return nullptr;
}

std::unique_ptr<SdlPresenter> OpenXlib(SDL_Window* window, std::string* failure)
{
	auto direct = std::make_unique<SdlXlibPresenter>(window);
	if (direct->Open(failure))
		return direct;
	return nullptr;
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::Open(SDL_Window* window, std::string* failure)
{
	std::string surfaceFailure, rendererFailure, xlibFailure;
	const bool onTheCpu = SoftwareRenderingAsked() || (AskedRenderDriver() == nullptr
		&& !HasGpuDevice());
	if (!onTheCpu) {
		std::unique_ptr<SdlPresenter> rendered = OpenRenderer(window, &rendererFailure);
		// A renderer the user named is taken as it is.
		if (rendered != nullptr
			&& (AskedRenderDriver() != nullptr || !DrawsOnTheCpu(rendered->Renderer())))
			return rendered;
	}
	if (std::unique_ptr<SdlPresenter> direct = OpenSurface(window, &surfaceFailure))
		return direct;
	if (std::unique_ptr<SdlPresenter> rendered = OpenRenderer(window, &rendererFailure))
		return rendered;
	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
		if (std::unique_ptr<SdlPresenter> direct = OpenXlib(window, &xlibFailure))
			return direct;
	}
	*failure = "SDL could not show the window: " + surfaceFailure + "; " + rendererFailure
		+ (xlibFailure.empty() ? "" : "; " + xlibFailure);
	return nullptr;
}

}  // namespace kit
