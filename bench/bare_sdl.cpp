// SPDX-License-Identifier: MIT
// The floor for start-up and click-to-frame on the real display: the least a program of ours can
// do to show a full-screen frame through SDL. It opens the same borderless full-screen window the
// kit opens, presents one grey frame, and on each mouse-down or key press presents a full frame
// again, dark and light grey in turn so that each input changes the screen (a black one would not
// show on the black root of an X server), the way the kit presents:
// straight onto the window's surface when software rendering is asked for
// (SDL_RENDER_DRIVER=software), else through a renderer and a streaming texture. Alt+Q quits, as
// in the kit. With PLAVORA_FRAME_TRACE=<file> it notes each frame and mouse-down as the kit does.
// With PLAVORA_BARE_SDL_LATE_US=<N> it waits N microseconds before each input's frame: the same
// floor with a frame that comes that much later, to show how much later a frame may come before
// the ruler sees it a poll later.

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <thread>
#include <vector>

namespace {

struct Trace {
	std::FILE* file = nullptr;

	Trace()
	{
		const char* path = std::getenv("PLAVORA_FRAME_TRACE");
		if (path != nullptr && path[0] != '\0')
			file = std::fopen(path, "a");
	}
	~Trace()
	{
		if (file != nullptr)
			std::fclose(file);
	}
	void Note(const char* what)
	{
		if (file == nullptr)
			return;
		timespec now;
		clock_gettime(CLOCK_MONOTONIC, &now);
		std::fprintf(file, "%s %lld.%09ld\n", what, static_cast<long long>(now.tv_sec),
			now.tv_nsec);
		std::fflush(file);
	}
};

SDL_Renderer* MakeRenderer(SDL_Window* window)
{
	SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
	return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, 0);
}

void PresentFrame(SDL_Renderer* renderer, SDL_Texture* texture, const std::vector<Uint32>& pixels,
	int width)
{
	SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
	SDL_RenderCopy(renderer, texture, nullptr, nullptr);
	SDL_RenderPresent(renderer);
}

bool SoftwareRenderingAsked()
{
	const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
	return driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
}

void PresentSurfaceFrame(SDL_Window* window, int frame)
{
	SDL_Surface* surface = SDL_GetWindowSurface(window);
	if (surface == nullptr)
		return;
	const Uint8 level = frame % 2 == 0 ? 128 : 64;
	SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, level, level, level));
	SDL_UpdateWindowSurface(window);
}

// The wait before each input's frame, from PLAVORA_BARE_SDL_LATE_US; none without it.
std::chrono::microseconds LateByAsked()
{
	const char* text = std::getenv("PLAVORA_BARE_SDL_LATE_US");
	const long micros = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
	return std::chrono::microseconds(micros > 0 && micros < 1000000 ? micros : 0);
}

bool IsModifier(SDL_Keycode key)
{
	switch (key) {
		case SDLK_LALT: case SDLK_RALT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT:
		case SDLK_RSHIFT: case SDLK_LGUI: case SDLK_RGUI:
			return true;
		default:
			return false;
	}
}

// Presents a frame now and again on every mouse-down or key press (a modifier alone is no
// input), frames 0, 1, 2, ..., until SDL is asked to quit or Alt+Q is pressed.
void PresentOnEveryInput(Trace& trace, const std::function<void(int)>& present)
{
	const std::chrono::microseconds late = LateByAsked();
	int frame = 0;
	present(frame);
	trace.Note("frame");
	SDL_Event event;
	while (SDL_WaitEvent(&event) == 1 && event.type != SDL_QUIT) {
		if (event.type == SDL_KEYDOWN) {
			if (event.key.repeat != 0 || IsModifier(event.key.keysym.sym))
				continue;
			if (event.key.keysym.sym == SDLK_q && (event.key.keysym.mod & KMOD_ALT) != 0)
				break;
		} else if (event.type == SDL_MOUSEBUTTONDOWN) {
			trace.Note("mouse-down");
		} else {
			continue;
		}
		if (late.count() > 0)
			std::this_thread::sleep_for(late);
		present(++frame);
		trace.Note("frame");
	}
}

int RunOnWindowSurface(SDL_Window* window, Trace& trace)
{
	// As the kit does: the window's own surface, not an OpenGL texture standing in for it.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	PresentOnEveryInput(trace, [window](int frame) { PresentSurfaceFrame(window, frame); });
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}

}  // namespace

int main(int, char**)
{
	Trace trace;
	if (SDL_Init(SDL_INIT_VIDEO) != 0) {
		std::fprintf(stderr, "plavora_bare_sdl: %s\n", SDL_GetError());
		return 1;
	}
	SDL_DisplayMode desktop;
	if (SDL_GetDesktopDisplayMode(0, &desktop) != 0) {
		std::fprintf(stderr, "plavora_bare_sdl: %s\n", SDL_GetError());
		return 1;
	}
	SDL_Window* window = SDL_CreateWindow("plavora_bare_sdl", SDL_WINDOWPOS_UNDEFINED_DISPLAY(0),
		SDL_WINDOWPOS_UNDEFINED_DISPLAY(0), desktop.w, desktop.h,
		SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALLOW_HIGHDPI);
	if (window != nullptr && SoftwareRenderingAsked())
		return RunOnWindowSurface(window, trace);
	SDL_Renderer* renderer = window != nullptr ? MakeRenderer(window) : nullptr;
	int width = 0, height = 0;
	if (renderer != nullptr)
		SDL_GetRendererOutputSize(renderer, &width, &height);
	SDL_Texture* texture = renderer != nullptr
		? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
			height)
		: nullptr;
	if (texture == nullptr) {
		std::fprintf(stderr, "plavora_bare_sdl: %s\n", SDL_GetError());
		return 1;
	}
	const std::vector<Uint32> light(size_t(width) * height, 0xff808080u);
	const std::vector<Uint32> dark(size_t(width) * height, 0xff404040u);
	PresentOnEveryInput(trace, [&](int frame) {
		PresentFrame(renderer, texture, frame % 2 == 0 ? light : dark, width);
	});
	SDL_DestroyTexture(texture);
	SDL_DestroyRenderer(renderer);
	SDL_DestroyWindow(window);
	SDL_Quit();
	return 0;
}
