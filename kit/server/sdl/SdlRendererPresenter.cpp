// SPDX-License-Identifier: MIT
#include "SdlRendererPresenter.h"

#include <SDL.h>

namespace kit {

SdlRendererPresenter::~SdlRendererPresenter()
{
	// The texture goes first: SDL_DestroyRenderer frees the renderer's textures too, so destroying
	// one after it would touch freed memory.
	if (fTexture != nullptr)
		SDL_DestroyTexture(fTexture);
	if (fRenderer != nullptr)
		SDL_DestroyRenderer(fRenderer);
}

bool SdlRendererPresenter::Open(SDL_Window* window, std::string* failure)
{
	// Vsync is asked for first and given up if that fails; after that, any renderer will do.
	fRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
	if (fRenderer == nullptr)
		fRenderer = SDL_CreateRenderer(window, -1, 0);
	if (fRenderer == nullptr) {
		*failure = std::string("SDL could not make a renderer: ") + SDL_GetError();
		return false;
	}
	// Some compositors show nothing of a window until its first frame.
	Show();
	return true;
}

bool SdlRendererPresenter::FitTexture(int32 width, int32 height)
{
	if (fTexture != nullptr && fTextureWidth == width && fTextureHeight == height)
		return true;
	if (fTexture != nullptr)
		SDL_DestroyTexture(fTexture);
	// The new size is recorded only once the texture exists, so a failed creation leaves a null
	// texture with size 0 x 0.
	fTextureWidth = fTextureHeight = 0;
	// ARGB8888 is the Surface's own layout, so the upload is a plain copy.
	fTexture = SDL_CreateTexture(fRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
		width, height);
	if (fTexture == nullptr)
		return false;
	// Pixels replace what is under them, whatever their alpha byte holds.
	SDL_SetTextureBlendMode(fTexture, SDL_BLENDMODE_NONE);
	SDL_SetTextureScaleMode(fTexture, SDL_ScaleModeNearest);
	fTextureWidth = width;
	fTextureHeight = height;
	return true;
}

bool SdlRendererPresenter::Upload(const Surface& screen)
{
	if (screen.width <= 0 || screen.height <= 0 || !FitTexture(screen.width, screen.height))
		return false;
	// The pitch is in bytes: a screen 640 pixels wide has rows of 2560 bytes, one straight after
	// the other.
	return SDL_UpdateTexture(fTexture, nullptr, screen.pixels.data(), screen.width * 4) == 0;
}

void SdlRendererPresenter::UploadBlack()
{
	// With no texture, Show clears the window to black.
	if (fTexture != nullptr)
		SDL_DestroyTexture(fTexture);
	fTexture = nullptr;
	fTextureWidth = fTextureHeight = 0;
}

void SdlRendererPresenter::Show()
{
	int32 outputWidth = 0, outputHeight = 0;
	SDL_GetRendererOutputSize(fRenderer, &outputWidth, &outputHeight);
	// An 800 x 600 texture on an 801 x 600 output leaves a column bare, so the output is cleared
	// first. A texture that reaches both edges overwrites every pixel, and the clear is spared.
	const bool covered = fTexture != nullptr && fTextureWidth >= outputWidth
		&& fTextureHeight >= outputHeight;
	if (!covered) {
		SDL_SetRenderDrawColor(fRenderer, 0, 0, 0, 255);
		SDL_RenderClear(fRenderer);
	}
	if (fTexture != nullptr) {
		const SDL_Rect target{0, 0, fTextureWidth, fTextureHeight};
		SDL_RenderCopy(fRenderer, fTexture, nullptr, &target);
	}
	SDL_RenderPresent(fRenderer);
}

}  // namespace kit
