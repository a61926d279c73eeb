// SPDX-License-Identifier: MIT
// Both ways onto the window, under SDL's dummy driver, whose window surface is plain memory: what
// a presenter shows must be the screen's pixels exactly, black wherever the screen is not.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SdlDisplayVideo.h>
#include <SdlPresenter.h>
#include <SdlRendererPresenter.h>

namespace {

struct PresenterCase {
	const char* name;
	const char* renderDriver;  // SDL_RENDER_DRIVER, or null for SDL's own choice
	bool throughRenderer;
};

void PrintTo(const PresenterCase& presenter, std::ostream* out)
{
	*out << presenter.name;
}

// The renderer is made by hand: SDL's dummy driver has only its software renderer, for which
// the kit's own choice is the window's surface.
const PresenterCase kPresenters[] = {
	{"StraightOntoTheWindowSurface", "software", false},
	{"ThroughARenderer", nullptr, true},
};

constexpr uint32 kBlack = 0xff000000u;

// A screen no two neighbouring pixels of which are alike, and whose colour tells where it is.
kit::Surface Pattern(int32 width, int32 height)
{
	kit::Surface screen;
	screen.Resize(width, height);
	for (int32 y = 0; y < height; y++) {
		for (int32 x = 0; x < width; x++)
			screen.Row(y)[x] = 0xff000000u | uint32(x & 0xff) << 16 | uint32(y & 0xff) << 8
				| uint32((x + y) % 251);
	}
	return screen;
}

class SdlPresenterTest : public testing::TestWithParam<PresenterCase> {
protected:
	void SetUp() override
	{
		setenv("SDL_VIDEODRIVER", "dummy", 1);
		if (GetParam().renderDriver != nullptr)
			setenv("SDL_RENDER_DRIVER", GetParam().renderDriver, 1);
		else
			unsetenv("SDL_RENDER_DRIVER");
		std::string failure;
		ASSERT_TRUE(kit::StartSdlVideo(&failure)) << failure;
		fWindow = kit::OpenFullScreenWindow("presenter test", 0, &failure);
		ASSERT_NE(fWindow, nullptr) << failure;
		if (GetParam().throughRenderer) {
			auto rendered = std::make_unique<kit::SdlRendererPresenter>();
			ASSERT_TRUE(rendered->Open(fWindow, &failure)) << failure;
			fPresenter = std::move(rendered);
		} else {
			fPresenter = kit::SdlPresenter::Open(fWindow, &failure);
		}
		ASSERT_NE(fPresenter, nullptr) << failure;
		SDL_GetWindowSizeInPixels(fWindow, &fWidth, &fHeight);
	}

	void TearDown() override
	{
		fPresenter.reset();
		if (fWindow != nullptr)
			SDL_DestroyWindow(fWindow);
		kit::StopSdlVideo();
		unsetenv("SDL_RENDER_DRIVER");
	}

	// What the window shows, as 0xffRRGGBB.
	kit::Surface Shown() const
	{
		SDL_Surface* surface = SDL_GetWindowSurface(fWindow);
		kit::Surface shown;
		if (surface == nullptr)
			return shown;
		shown.Resize(surface->w, surface->h);
		SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
			surface->pitch, SDL_PIXELFORMAT_XRGB8888, shown.pixels.data(), surface->w * 4);
		for (uint32& pixel : shown.pixels)
			pixel |= 0xff000000u;
		return shown;
	}

	SDL_Window* fWindow = nullptr;
	std::unique_ptr<kit::SdlPresenter> fPresenter;
	int32 fWidth = 0;
	int32 fHeight = 0;
};

TEST_P(SdlPresenterTest, ShowsTheScreenPixelForPixel)
{
	EXPECT_EQ(fPresenter->Renderer() != nullptr, GetParam().throughRenderer);
	const kit::Surface screen = Pattern(fWidth, fHeight);
	ASSERT_TRUE(fPresenter->Upload(screen));
	fPresenter->Show();
	const kit::Surface shown = Shown();
	ASSERT_EQ(shown.width, fWidth);
	ASSERT_EQ(shown.height, fHeight);
	EXPECT_TRUE(shown.pixels == screen.pixels);
}

TEST_P(SdlPresenterTest, ASmallerScreenSitsAtTheLeftTopWithBlackAroundIt)
{
	// As while the desktop changes mode: the window has its new size before the screen does.
	ASSERT_TRUE(fPresenter->Upload(Pattern(fWidth, fHeight)));
	fPresenter->Show();
	const kit::Surface screen = Pattern(fWidth / 2, fHeight / 3);
	ASSERT_TRUE(fPresenter->Upload(screen));
	fPresenter->Show();
	const kit::Surface shown = Shown();
	ASSERT_EQ(shown.width, fWidth);
	int32 wrong = 0;
	for (int32 y = 0; y < fHeight; y++) {
		for (int32 x = 0; x < fWidth; x++) {
			const bool inside = x < screen.width && y < screen.height;
			wrong += shown.At(x, y) != (inside ? screen.At(x, y) : kBlack);
		}
	}
	EXPECT_EQ(wrong, 0);
}

TEST_P(SdlPresenterTest, ABlankScreenIsAllBlack)
{
	ASSERT_TRUE(fPresenter->Upload(Pattern(fWidth, fHeight)));
	fPresenter->Show();
	fPresenter->UploadBlack();
	fPresenter->Show();
	const kit::Surface shown = Shown();
	ASSERT_EQ(shown.width, fWidth);
	EXPECT_EQ(std::count(shown.pixels.begin(), shown.pixels.end(), kBlack),
		std::ptrdiff_t(fWidth) * fHeight);
}

INSTANTIATE_TEST_SUITE_P(Presenters, SdlPresenterTest, testing::ValuesIn(kPresenters),
	[](const testing::TestParamInfo<PresenterCase>& info) { return info.param.name; });

// Where every renderer would draw on the CPU, the window's own surface is the shorter way.
TEST(SdlPresenterChoiceTest, WithNoRendererNamedSoftwareRenderingGoesOntoTheWindowSurface)
{
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	unsetenv("SDL_RENDER_DRIVER");
	std::string failure;
	ASSERT_TRUE(kit::StartSdlVideo(&failure)) << failure;
	SDL_Window* window = kit::OpenFullScreenWindow("test", 0, &failure);
	ASSERT_NE(window, nullptr) << failure;
	std::unique_ptr<kit::SdlPresenter> presenter = kit::SdlPresenter::Open(window, &failure);
	ASSERT_NE(presenter, nullptr) << failure;
	EXPECT_EQ(presenter->Renderer(), nullptr);
	presenter.reset();
	SDL_DestroyWindow(window);
	kit::StopSdlVideo();
}

}  // namespace
