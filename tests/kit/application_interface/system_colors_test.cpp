// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <SystemColors.h>

// Checks the layout of the system colour map by index: a run of greys first, then a cube of six
// levels per channel, then a few extra colours, and the transparent entry last.
TEST(SystemColorsTest, TheLastIndexIsTransparentAndEveryOtherOpaque)
{
	const kit::ColorMap& map = kit::SystemColorMap();
	EXPECT_EQ(map[B_TRANSPARENT_MAGIC_CMAP8], B_TRANSPARENT_COLOR);
	for (size_t index = 0; index < B_TRANSPARENT_MAGIC_CMAP8; index++)
		EXPECT_EQ(map[index].alpha, 255) << index;
}

TEST(SystemColorsTest, TheGreysRiseEvenlyFromBlackToWhite)
{
	const kit::ColorMap& map = kit::SystemColorMap();
	EXPECT_EQ(map[0], make_color(0, 0, 0));
	EXPECT_EQ(map[kit::B_CMAP8_GRAY_COUNT - 1], make_color(255, 255, 255));
	for (int32 step = 1; step < kit::B_CMAP8_GRAY_COUNT; step++) {
		const rgb_color color = map[size_t(step)];
		EXPECT_EQ(color.red, color.green) << step;
		EXPECT_EQ(color.green, color.blue) << step;
		const int rise = color.red - map[size_t(step - 1)].red;
		// Whole numbers cannot divide the range evenly: with 32 greys, 255 over 31 steps is about
		// 8.2, so steps of 8 and 9 have to mix.
		EXPECT_TRUE(rise == 8 || rise == 9) << step << " rises by " << rise;
	}
}

TEST(SystemColorsTest, TheCubeHoldsEveryCombinationOfSixLevels)
{
	const kit::ColorMap& map = kit::SystemColorMap();
	struct Case {
		int32 red, green, blue;
		rgb_color color;
	};
	// Levels lie 51 apart, so level 2 gives 102 and level 5 gives 255.
	const Case cases[] = {
		{0, 0, 0, make_color(0, 0, 0)},
		{0, 0, 1, make_color(0, 0, 51)},
		{2, 5, 5, make_color(102, 255, 255)},
		{5, 0, 0, make_color(255, 0, 0)},
		{5, 5, 5, make_color(255, 255, 255)},
	};
	for (const Case& test : cases)
		EXPECT_EQ(map[kit::ColorCubeIndex(test.red, test.green, test.blue)], test.color);
	EXPECT_EQ(kit::ColorCubeIndex(0, 0, 0), 32);
	// Six levels in three channels make 216 entries, which fill 32 to 247.
	EXPECT_EQ(kit::ColorCubeIndex(5, 5, 5), 247);
	EXPECT_EQ(map[248], make_color(128, 0, 0));
	EXPECT_EQ(map[254], make_color(255, 128, 0));
}
