// SPDX-License-Identifier: MIT
#pragma once

#include <SdlPresenter.h>

struct SDL_Texture;

namespace kit {

// Presents through an SDL renderer: the screen goes into a streaming texture, which is copied
// to the window unscaled and shown with vsync where the renderer has it.
class SdlRendererPresenter : public SdlPresenter {
public:
	SdlRendererPresenter() = default;
	~SdlRendererPresenter() override;
	SdlRendererPresenter(const SdlRendererPresenter&) = delete;
	SdlRendererPresenter& operator=(const SdlRendererPresenter&) = delete;

	bool Open(SDL_Window* window, std::string* failure);

	SDL_Renderer* Renderer() const override { return fRenderer; }
	bool Upload(const Surface& screen) override;
	void UploadBlack() override;
	void Show() override;

private:
	bool FitTexture(int32 width, int32 height);

	SDL_Renderer* fRenderer = nullptr;
	SDL_Texture* fTexture = nullptr;
	int32 fTextureWidth = 0;
	int32 fTextureHeight = 0;
};

}  // namespace kit
