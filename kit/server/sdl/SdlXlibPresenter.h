// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <SdlPresenter.h>

namespace kit {

// Presents on an X window whose visual SDL has no pixel format for (8 bits, three for red and
// green and two for blue, the TrueColor or DirectColor visual SDL takes on an 8-bit screen):
// the screen is put into an image of the window's depth, each pixel's channels cut to the
// visual's bits, and sent with XPutImage.
class SdlXlibPresenter : public SdlPresenter {
public:
	explicit SdlXlibPresenter(SDL_Window* window);
	~SdlXlibPresenter() override;
	SdlXlibPresenter(const SdlXlibPresenter&) = delete;
	SdlXlibPresenter& operator=(const SdlXlibPresenter&) = delete;

	// False, with the reason, when the window is no X window 8 bits deep with a visual of
	// channel masks.
	bool Open(std::string* failure);
	color_space ColorSpace() const override { return B_CMAP8; }
	bool Upload(const Surface& screen) override;
	void UploadBlack() override;
	void Show() override;

private:
	struct Connection;

	void MapByMasks(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);
	void StoreRamps(unsigned long redMask, unsigned long greenMask, unsigned long blueMask);
	uint8 Nearest(uint32 pixel) const;

	SDL_Window* fWindow;
	std::unique_ptr<Connection> fX;
	// The pixel value for each colour of 5 bits a channel.
	std::vector<uint8> fLookup;
	std::vector<uint8> fImage;  // one byte a pixel, the screen's size
	int32 fWidth = 0;
	int32 fHeight = 0;
	uint8 fBlack = 0;
};

}  // namespace kit
