// SPDX-License-Identifier: MIT
#include "SdlSurfacePresenter.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>

namespace kit {

namespace {

bool IsSurfaceLayout(const SDL_Surface* target)
{
	const uint32 format = target->format->format;
	return format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// Row by row: the window's surface may be wider than the screen, or pad its rows.
void CopyRows(const Surface& screen, SDL_Surface* target)
{
	const int32 width = std::min(screen.width, target->w);
	const int32 height = std::min(screen.height, target->h);
	auto* rows = static_cast<uint8*>(target->pixels);
	const size_t rowBytes = size_t(width) * 4;
	if (width == target->w && rowBytes == size_t(target->pitch) && width == screen.width) {
		std::memcpy(rows, screen.pixels.data(), rowBytes * height);
		return;
	}
	for (int32 y = 0; y < height; y++)
		std::memcpy(rows + size_t(y) * target->pitch, screen.Row(y), rowBytes);
}

// Any other format (16-bit, 8-bit with the screen's palette, ...) through SDL's own blitter,
// which is what its software renderer would use.
bool BlitConverted(const Surface& screen, SDL_Surface* target)
{
	SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
		const_cast<uint32*>(screen.pixels.data()), screen.width, screen.height, 32,
		screen.width * 4, SDL_PIXELFORMAT_ARGB8888);
	if (source == nullptr)
		return false;
	SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
	const bool blitted = SDL_BlitSurface(source, nullptr, target, nullptr) == 0;
	SDL_FreeSurface(source);
	return blitted;
}

}  // namespace

bool SdlSurfacePresenter::Open(std::string* failure)
{
	// Where a window's pixels are not its points (a scaled desktop), its surface would be
	// scaled onto the screen; the renderer's output is in pixels.
	int32 pointsWide = 0, pointsHigh = 0, pixelsWide = 0, pixelsHigh = 0;
	SDL_GetWindowSize(fWindow, &pointsWide, &pointsHigh);
	SDL_GetWindowSizeInPixels(fWindow, &pixelsWide, &pixelsHigh);
	if (pointsWide != pixelsWide || pointsHigh != pixelsHigh) {
		*failure = "the window's surface is not in pixels";
		return false;
	}
	// Nothing is shown before the program's first frame, which is on its way.
	if (WindowSurface(failure) == nullptr)
		return false;
	fX11 = X11ScreenWindow::Open(fWindow);
	if (fX11) {
		fAreaCopy = std::make_unique<SdlX11AreaCopy>(*fX11);
		fFrameAhead = std::make_unique<SdlX11FrameAhead>(*fX11);
	}
	return true;
}

SDL_Surface* SdlSurfacePresenter::WindowSurface(std::string* failure)
{
	SDL_Surface* target = SDL_GetWindowSurface(fWindow);
	if (target == nullptr && failure != nullptr)
		*failure = std::string("SDL could not give the window a surface: ") + SDL_GetError();
	return target;
}

bool SdlSurfacePresenter::Upload(const Surface& screen)
{
	SDL_Surface* target = WindowSurface();
	if (target == nullptr || screen.width <= 0 || screen.height <= 0)
		return false;
	if (screen.width < target->w || screen.height < target->h)
		SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
	// A window that draws in the surface's own memory has nothing to copy.
	if (screen.pixels.data() == target->pixels) {
		fUploadedTo = target;
		return true;
	}
	fUploadedTo = nullptr;
	if (!IsSurfaceLayout(target))
		return BlitConverted(screen, target);
	if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)
		return false;
	CopyRows(screen, target);
	if (SDL_MUSTLOCK(target))
		SDL_UnlockSurface(target);
	fUploadedTo = target;
	return true;
}

bool SdlSurfacePresenter::Upload(const Surface& screen, const PixelRect& area)
{
	SDL_Surface* target = WindowSurface();
	if (target == nullptr || target != fUploadedTo || screen.width != target->w
		|| screen.height != target->h || SDL_MUSTLOCK(target))
		return Upload(screen);
	const PixelRect copied = area.Intersect(screen.Bounds());
	auto* rows = static_cast<uint8*>(target->pixels);
	for (int32 y = copied.top; y <= copied.bottom; y++) {
		std::memcpy(reinterpret_cast<uint32*>(rows + size_t(y) * target->pitch) + copied.left,
			screen.Row(y) + copied.left, size_t(copied.Width()) * 4);
	}
	return true;
}

uint32* SdlSurfacePresenter::LendableMemory(int32* width, int32* height)
{
	SDL_Surface* target = WindowSurface();
	if (target == nullptr || !IsSurfaceLayout(target) || SDL_MUSTLOCK(target)
		|| target->pitch != target->w * 4)
		return nullptr;
	*width = target->w;
	*height = target->h;
	return static_cast<uint32*>(target->pixels);
}

void SdlSurfacePresenter::UploadBlack()
{
	fUploadedTo = nullptr;
	if (SDL_Surface* target = WindowSurface())
		SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
}

void SdlSurfacePresenter::Show()
{
	SDL_UpdateWindowSurface(fWindow);
}

void SdlSurfacePresenter::Show(const PixelRect& area)
{
	if (area.IsEmpty())
		return;
	const SDL_Rect rect{area.left, area.top, area.Width(), area.Height()};
	SDL_UpdateWindowSurfaceRects(fWindow, &rect, 1);
}

bool SdlSurfacePresenter::ShowCopy(const Surface& screen, const PixelRect& area)
{
	if (fAreaCopy == nullptr || !fAreaCopy->Takes(area) || !Upload(screen, area))
		return false;
	return fAreaCopy->Send(screen, area);
}

void SdlSurfacePresenter::FinishShowing()
{
	if (fAreaCopy != nullptr)
		fAreaCopy->Finish();
}

}  // namespace kit
