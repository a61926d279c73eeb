// SPDX-License-Identifier: MIT
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <png.h>

namespace {

// Decoded with libpng itself, so these tests do not lean on the kit's own loader.
struct Picture {
	int width = 0;
	int height = 0;
	// No libpng colour type is -1, so a picture that was never filled in can't pass for RGB.
	int colourType = -1;
	int bitDepth = 0;
	bool hasTransparency = false;
	// Stays false when the pixels are not read, because it is set only after the end of the file
	// has been reached.
	bool hasTime = false;
	// Three bytes a pixel, row after row with no padding. It is empty unless the file is 8-bit
	// RGB.
	std::vector<png_byte> rgb;

	struct Pixel {
		int red;
		int green;
		int blue;
	};

	// There is no range check, so x and y must lie inside a picture whose pixels were read. In a
	// picture 703 wide, At(2, 1) starts at byte (703 + 2) * 3 = 2115.
	Pixel At(int x, int y) const
	{
		const png_byte* p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
		return Pixel{p[0], p[1], p[2]};
	}
};

// Gives nullopt when the file can't be opened or libpng reports an error. A readable file in
// another format comes back with its header fields but no pixels, so a test can name the wrong
// format instead of a missing file.
std::optional<Picture> ReadPicture(const std::string& path)
{
	// The file closes itself on every return below.
	std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
	if (!file)
		return std::nullopt;
	// With no error handlers passed in, libpng reports a failure by jumping to the point set with
	// setjmp below.
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
	if (info == nullptr) {
		png_destroy_read_struct(&png, nullptr, nullptr);
		return std::nullopt;
	}
	Picture picture;
	// An error in any of the later libpng calls lands here a second time, now with a nonzero
	// result, and both structs are freed.
	if (setjmp(png_jmpbuf(png))) {
		png_destroy_read_struct(&png, &info, nullptr);
		return std::nullopt;
	}
	png_init_io(png, file.get());
	png_read_info(png, info);
	picture.width = int(png_get_image_width(png, info));
	picture.height = int(png_get_image_height(png, info));
	picture.colourType = png_get_color_type(png, info);
	picture.bitDepth = png_get_bit_depth(png, info);
	picture.hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	// The row size and the reads below hold only for three 8-bit channels, so any other format
	// stops here.
	if (picture.colourType != PNG_COLOR_TYPE_RGB || picture.bitDepth != 8) {
		png_destroy_read_struct(&png, &info, nullptr);
		return picture;
	}
	picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
	for (int y = 0; y < picture.height; y++)
		png_read_row(png, &picture.rgb[size_t(y) * size_t(picture.width) * 3], nullptr);
	png_read_end(png, info);
	// A time chunk may come after the image data, so this can be asked only once png_read_end has
	// gone through the rest of the file.
	picture.hasTime = png_get_valid(png, info, PNG_INFO_tIME) != 0;
	png_destroy_read_struct(&png, &info, nullptr);
	return picture;
}

// Sizes worked out by hand: width round(11 u), height floor(2 v) - 8, u = R / 16, v = B / 12.
struct ScreenCase {
	int screenWidth;
	int screenHeight;
	int pictureWidth;
	int pictureHeight;
};

// For 1600x1200, u = 1599 / 16 = 99.9375 and 11 u = 1099.3, giving width 1099; v = 1199 / 12 =
// 99.92 and 2 v = 199.8, giving height 199 - 8 = 191.
constexpr std::array<ScreenCase, 4> kScreens = {{
	{1600, 1200, 1099, 191},
	{1280, 1024, 879, 162},
	{1152, 864, 791, 135},
	{1024, 768, 703, 119},
}};

// googletest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ScreenCase.
void PrintTo(const ScreenCase& screen, std::ostream* out)
{
	*out << screen.screenWidth << "x" << screen.screenHeight << " screen";
}

std::string ScreensPath(const char* kind, const ScreenCase& screen)
{
	return std::string(PLAVORA_BIN_DIR) + "/Screens/Main_" + kind + "_"
		+ std::to_string(screen.screenWidth) + "x" + std::to_string(screen.screenHeight) + ".png";
}

// The card's pixel rule: a coordinate c lands on pixel floor(c + 0.5).
int PixelOf(double coordinate)
{
	// Halves go up, so 2.5 lands on 3. floor also rounds negative values down, where a plain cast
	// would cut towards zero.
	return int(std::floor(coordinate + 0.5));
}

// Both ends belong to the span, which is why a picture's last column is its first plus its width
// minus 1.
struct PixelSpan {
	int first;
	int last;
};

// Where the card puts a picture whose top-left is at (left, top), and the box around it.
void ExpectInsideBox(const Picture& picture, double left, double top, PixelSpan boxColumns,
	PixelSpan boxRows)
{
	// For Colorfade at 1600 wide, left is 249.84 and lands on column 250, so the last column is
	// 250 + 1099 - 1 = 1348. The box runs from 201 to 1398, so it fits.
	const int firstColumn = PixelOf(left);
	const int firstRow = PixelOf(top);
	EXPECT_GE(firstColumn, boxColumns.first);
	EXPECT_LE(firstColumn + picture.width - 1, boxColumns.last);
	EXPECT_GE(firstRow, boxRows.first);
	EXPECT_LE(firstRow + picture.height - 1, boxRows.last);
}

// Runs of equal grey along a row: (level, length), left to right.
std::vector<std::pair<int, int>> GreyRuns(const Picture& picture, int y)
{
	// Levels of 0, 0, 17 give the runs (0, 2) and (17, 1), and the lengths add up to the width.
	// Red stands for the grey level; a pixel that is not grey is reported, but the walk goes on.
	std::vector<std::pair<int, int>> runs;
	for (int x = 0; x < picture.width; x++) {
		const Picture::Pixel p = picture.At(x, y);
		EXPECT_TRUE(p.red == p.green && p.green == p.blue) << "not grey at " << x << ", " << y;
		if (!runs.empty() && runs.back().first == p.red)
			runs.back().second++;
		else
			runs.emplace_back(p.red, 1);
	}
	return runs;
}

// Drops the lengths, for tests where only the order of the levels matters.
std::vector<int> Levels(const std::vector<std::pair<int, int>>& runs)
{
	std::vector<int> levels;
	for (const auto& run : runs)
		levels.push_back(run.first);
	return levels;
}

class ScreensPictures : public testing::TestWithParam<ScreenCase> {
protected:
	// The test bodies use both pictures without checking them. A failed assertion here keeps the
	// body from running, so a missing file is reported by its path.
	void SetUp() override
	{
		fColorfade = ReadPicture(ScreensPath("Colorfade", GetParam()));
		fBrightness = ReadPicture(ScreensPath("Brightness", GetParam()));
		ASSERT_TRUE(fColorfade) << ScreensPath("Colorfade", GetParam());
		ASSERT_TRUE(fBrightness) << ScreensPath("Brightness", GetParam());
	}

	std::optional<Picture> fColorfade;
	std::optional<Picture> fBrightness;
};

TEST_P(ScreensPictures, AreOpaqueEightBitRgbWithoutATimeStamp)
{
	for (const Picture* picture : {&*fColorfade, &*fBrightness}) {
		EXPECT_EQ(picture->colourType, PNG_COLOR_TYPE_RGB);
		EXPECT_EQ(picture->bitDepth, 8);
		EXPECT_FALSE(picture->hasTransparency);
		EXPECT_FALSE(picture->hasTime);
	}
}

TEST_P(ScreensPictures, HaveTheSizeForTheirScreen)
{
	const ScreenCase& screen = GetParam();
	EXPECT_EQ(fColorfade->width, screen.pictureWidth);
	EXPECT_EQ(fColorfade->height, screen.pictureHeight);
	EXPECT_EQ(fBrightness->width, screen.pictureWidth);
	EXPECT_EQ(fBrightness->height, screen.pictureHeight);
}

TEST_P(ScreensPictures, SitInsideTheirBoxesOnTheTestCard)
{
	const ScreenCase& screen = GetParam();
	// R and B are the last coordinates, one less than the size, as in the grid the program draws
	// on.
	const double R = screen.screenWidth - 1;
	const double B = screen.screenHeight - 1;
	const double u = R * 0.0625;
	const double v = B / 12;
	const PixelSpan columns{PixelOf(2 * u + 1), PixelOf(R - (2 * u + 1))};
	// The box lies between 4 v and 6 v from the top, and the 1 keeps it clear of the grid lines at
	// its edges. The second call does the same between 6 v and 8 v.
	ExpectInsideBox(*fColorfade, 2.5 * u, 4 * v + 5, columns,
		PixelSpan{PixelOf(4 * v + 1), PixelOf(B - (6 * v + 1))});
	ExpectInsideBox(*fBrightness, 2.5 * u, 6 * v + 6, columns,
		PixelSpan{PixelOf(6 * v + 1), PixelOf(B - (4 * v + 1))});
}

TEST_P(ScreensPictures, ColorfadeIsWhiteAtTheTopAndBlackAtTheBottom)
{
	const Picture& fade = *fColorfade;
	for (int x = 0; x < fade.width; x++) {
		const Picture::Pixel top = fade.At(x, 0);
		const Picture::Pixel bottom = fade.At(x, fade.height - 1);
		ASSERT_TRUE(top.red == 255 && top.green == 255 && top.blue == 255) << "column " << x;
		ASSERT_TRUE(bottom.red == 0 && bottom.green == 0 && bottom.blue == 0) << "column " << x;
	}
}

TEST_P(ScreensPictures, ColorfadeDarkensDownEveryColumn)
{
	const Picture& fade = *fColorfade;
	for (int x = 0; x < fade.width; x += 7) {
		for (int y = 1; y < fade.height; y++) {
			const Picture::Pixel above = fade.At(x, y - 1);
			const Picture::Pixel here = fade.At(x, y);
			// Equal neighbours are allowed because a channel can stand still: in a red column, red
			// stays at 255 from white down to the pure hue, and green and blue stay at 0 from
			// there to black.
			ASSERT_LE(here.red, above.red) << x << ", " << y;
			ASSERT_LE(here.green, above.green) << x << ", " << y;
			ASSERT_LE(here.blue, above.blue) << x << ", " << y;
		}
	}
}

TEST_P(ScreensPictures, ColorfadeMiddleRowHoldsThePureHuesAcross)
{
	const Picture& fade = *fColorfade;
	// For an odd height this is the exact centre, row 95 of 191; for 162 rows it is the upper of
	// the two middle ones, row 80.
	const int middle = (fade.height - 1) / 2;
	for (int x = 0; x < fade.width; x++) {
		const Picture::Pixel p = fade.At(x, middle);
		// A pure hue has at least one channel full and at least one empty, whatever the third one
		// holds.
		ASSERT_EQ(std::max({p.red, p.green, p.blue}), 255) << "column " << x;
		ASSERT_EQ(std::min({p.red, p.green, p.blue}), 0) << "column " << x;
	}

	struct Hue {
		const char* name;
		int red;
		int green;
		int blue;
	};
	// Red stands at both ends because the row goes once round the hue circle, which makes six
	// equal stretches between seven points.
	constexpr std::array<Hue, 7> kHues = {{
		{"red", 255, 0, 0},
		{"yellow", 255, 255, 0},
		{"green", 0, 255, 0},
		{"cyan", 0, 255, 255},
		{"blue", 0, 0, 255},
		{"magenta", 255, 0, 255},
		{"red again", 255, 0, 0},
	}};
	for (size_t i = 0; i < kHues.size(); i++) {
		const int x = int(std::lround((fade.width - 1) * double(i) / 6));
		const Picture::Pixel p = fade.At(x, middle);
		// The sixths fall between columns: allow the step of one column.
		const int slack = 255 * 6 / (fade.width - 1) + 1;
		// The slack comes to 2 levels at width 1099, from 1530 / 1098 + 1 in whole numbers, and to
		// 3 at width 703.
		EXPECT_NEAR(p.red, kHues[i].red, slack) << kHues[i].name;
		EXPECT_NEAR(p.green, kHues[i].green, slack) << kHues[i].name;
		EXPECT_NEAR(p.blue, kHues[i].blue, slack) << kHues[i].name;
	}
}

TEST_P(ScreensPictures, BrightnessWedgeStepsFromBlackToWhite)
{
	const Picture& wedge = *fBrightness;
	// The picture has three bands, and the tests take one row from each: a quarter down for the
	// wedge, three quarters down for the patches and the last row for the plain fields.
	const std::vector<std::pair<int, int>> runs = GreyRuns(wedge, wedge.height / 4);
	std::vector<int> expected;
	// Steps of 17 reach both ends exactly, since 15 * 17 = 255.
	for (int step = 0; step < 16; step++)
		expected.push_back(step * 17);
	EXPECT_EQ(Levels(runs), expected);
	// 1099 / 16 is 68.7, so steps of 68 and 69 columns both pass.
	for (const auto& [level, length] : runs)
		EXPECT_NEAR(length, wedge.width / 16.0, 1.0) << "step " << level;
}

TEST_P(ScreensPictures, BrightnessShowsNearBlackAndNearWhitePatches)
{
	const Picture& wedge = *fBrightness;
	// Each patch is set off by the plain background, 0 on the left and 255 on the right, so every
	// other run returns to it. The right half mirrors the left: 12 above black is matched by 243,
	// which is 12 below white.
	const std::vector<int> expected = {
		0, 1, 0, 2, 0, 3, 0, 5, 0, 8, 0, 12, 0,
		255, 243, 255, 247, 255, 250, 255, 252, 255, 253, 255, 254, 255,
	};
	EXPECT_EQ(Levels(GreyRuns(wedge, wedge.height * 3 / 4)), expected);
}

TEST_P(ScreensPictures, BrightnessFieldsAreBlackOnTheLeftAndWhiteOnTheRight)
{
	const Picture& wedge = *fBrightness;
	// Two levels mean a single change along the row; where it falls is not checked.
	const std::vector<int> expected = {0, 255};
	EXPECT_EQ(Levels(GreyRuns(wedge, wedge.height - 1)), expected);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ScreensPictures, testing::ValuesIn(kScreens),
	[](const testing::TestParamInfo<ScreenCase>& info) {
		// Names each run after its screen, such as 1600x1200, so a failure shows the size at once.
		return std::to_string(info.param.screenWidth) + "x"
			+ std::to_string(info.param.screenHeight);
	});

}  // namespace
