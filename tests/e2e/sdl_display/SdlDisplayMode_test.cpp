// SPDX-License-Identifier: MIT
#include <array>

#include <gtest/gtest.h>

#include <SDL.h>
#include <SdlDisplayMode.h>

namespace {

// Checks which color_space kit::ColorSpaceForPixelFormat gives for an SDL pixel format. One table
// feeds one parameterised test, so covering another format takes only a row.
struct FormatCase {
	uint32 format;
	color_space expected;
};

// Where the kit has no matching layout, the size of a pixel decides: ARGB4444 has 16 bits and
// becomes B_RGB16, RGB332 has 8 and becomes B_CMAP8.
constexpr std::array kFormatCases = {
	FormatCase{SDL_PIXELFORMAT_XRGB8888, B_RGB32},
	FormatCase{SDL_PIXELFORMAT_ARGB8888, B_RGB32},
	FormatCase{SDL_PIXELFORMAT_RGB565, B_RGB16},
	FormatCase{SDL_PIXELFORMAT_RGB555, B_RGB15},
	FormatCase{SDL_PIXELFORMAT_INDEX8, B_CMAP8},
	FormatCase{SDL_PIXELFORMAT_RGB24, B_RGB24},
	FormatCase{SDL_PIXELFORMAT_BGR24, B_RGB24},
	// The rest by their bits.
	FormatCase{SDL_PIXELFORMAT_XBGR8888, B_RGB32},
	FormatCase{SDL_PIXELFORMAT_ARGB2101010, B_RGB32},
	FormatCase{SDL_PIXELFORMAT_BGR565, B_RGB16},
	FormatCase{SDL_PIXELFORMAT_BGR555, B_RGB15},
	FormatCase{SDL_PIXELFORMAT_ARGB4444, B_RGB16},
	FormatCase{SDL_PIXELFORMAT_RGB332, B_CMAP8},
	FormatCase{SDL_PIXELFORMAT_INDEX1LSB, B_NO_COLOR_SPACE},
	FormatCase{SDL_PIXELFORMAT_UNKNOWN, B_NO_COLOR_SPACE},
};

class PixelFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormatTest, MapsToTheKitsColorSpace)
{
	EXPECT_EQ(kit::ColorSpaceForPixelFormat(GetParam().format), GetParam().expected)
		<< SDL_GetPixelFormatName(GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(SdlFormats, PixelFormatTest, testing::ValuesIn(kFormatCases),
	[](const testing::TestParamInfo<FormatCase>& info) {
		// Test names must be unique and may hold no odd characters; the part after the last
		// underscore is enough, so SDL_PIXELFORMAT_RGB24 gives RGB24.
		std::string name = SDL_GetPixelFormatName(info.param.format);
		return name.substr(name.rfind('_') + 1);
	});

}  // namespace
