// SPDX-License-Identifier: MIT
// A picture that is only drawn keeps a row that repeats the one above it once; whoever writes
// its pixels gets the whole picture back, every row in a place of its own.

#include <gtest/gtest.h>

#include <vector>

#include <Bitmap.h>

namespace {

constexpr int32 kWidth = 7;

// One value a row, row after row: rows with the same value repeat each other.
void Paint(BBitmap& bitmap, const std::vector<uint32>& rowValues)
{
	uint32* pixels = bitmap.Pixels();
	for (size_t y = 0; y < rowValues.size(); y++) {
		for (int32 x = 0; x < kWidth; x++)
			pixels[y * kWidth + x] = rowValues[y] + uint32(x);
	}
}

void ExpectRows(const BBitmap& bitmap, const std::vector<uint32>& rowValues)
{
	for (size_t y = 0; y < rowValues.size(); y++) {
		for (int32 x = 0; x < kWidth; x++)
			ASSERT_EQ(bitmap.Rows()[y][x], rowValues[y] + uint32(x)) << "row " << y << " x " << x;
	}
}

size_t DistinctRowPlaces(const BBitmap& bitmap, size_t height)
{
	std::vector<const uint32*> places;
	for (size_t y = 0; y < height; y++) {
		if (y == 0 || bitmap.Rows()[y] != bitmap.Rows()[y - 1])
			places.push_back(bitmap.Rows()[y]);
	}
	return places.size();
}

TEST(BitmapRowsTest, RepeatedRowsAreKeptOnceAndWrittenApartAgain)
{
	// Bands as a brightness wedge has them, one band coming back after another.
	const std::vector<uint32> bands = {0xff100000u, 0xff100000u, 0xff100000u, 0xff200000u,
		0xff200000u, 0xff100000u, 0xff100000u, 0xff100000u, 0xff100000u, 0xff300000u};
	BBitmap bitmap(BRect(0, 0, kWidth - 1, float(bands.size() - 1)), B_RGBA32);
	ASSERT_TRUE(bitmap.IsValid());
	Paint(bitmap, bands);

	bitmap.ShareRepeatedRows();
	EXPECT_EQ(DistinctRowPlaces(bitmap, bands.size()), 4u);
	ExpectRows(bitmap, bands);
	EXPECT_EQ(bitmap.BitsLength(), int32(kWidth * bands.size() * 4));

	// Written through Pixels, a row that was shared changes alone.
	uint32* pixels = bitmap.Pixels();
	pixels[1 * kWidth + 3] = 0xffabcdefu;
	EXPECT_EQ(DistinctRowPlaces(bitmap, bands.size()), bands.size());
	EXPECT_EQ(bitmap.Rows()[1], pixels + kWidth);
	EXPECT_EQ(bitmap.Rows()[0][3], bands[0] + 3);
	EXPECT_EQ(bitmap.Rows()[2][3], bands[2] + 3);
	EXPECT_EQ(bitmap.Rows()[1][3], 0xffabcdefu);
	pixels[1 * kWidth + 3] = bands[1] + 3;
	ExpectRows(bitmap, bands);
}

TEST(BitmapRowsTest, APictureWhoseRowsMostlyDifferStaysWhole)
{
	// Two rows of ten repeat the one above: too few to be worth a copy of the rest.
	std::vector<uint32> rows;
	for (uint32 y = 0; y < 10; y++)
		rows.push_back(0xff000000u + (y == 4 || y == 8 ? y - 1 : y) * 0x100u);
	BBitmap bitmap(BRect(0, 0, kWidth - 1, 9), B_RGB32);
	Paint(bitmap, rows);
	const uint32* whole = bitmap.Pixels();

	bitmap.ShareRepeatedRows();
	EXPECT_EQ(DistinctRowPlaces(bitmap, rows.size()), rows.size());
	EXPECT_EQ(bitmap.Rows()[0], whole);
	ExpectRows(bitmap, rows);
}

}  // namespace
