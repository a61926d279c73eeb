#pragma once

#include <string>

#include <Surface.h>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace kit {

// Puts the composed screen on the window 1:1: one screen pixel is one window pixel, never
// scaled or filtered, with vsync where the renderer has it. Main thread only.
class SdlPresenter {
public:
	SdlPresenter() = default;
	~SdlPresenter();
	SdlPresenter(const SdlPresenter&) = delete;
	SdlPresenter& operator=(const SdlPresenter&) = delete;

	bool Open(SDL_Window* window, std::string* failure);
	SDL_Renderer* Renderer() const { return fRenderer; }

	// Copies the screen into the texture; the caller holds the screen's lock.
	bool Upload(const Surface& screen);
	// Shows the last upload at the window's left-top corner, black where it does not reach.
	void Show();

private:
	bool FitTexture(int32 width, int32 height);

	SDL_Renderer* fRenderer = nullptr;
	SDL_Texture* fTexture = nullptr;
	int32 fTextureWidth = 0;
	int32 fTextureHeight = 0;
};

}  // namespace kit
