// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <String.h>

namespace {

// Checks the BString operations used to build a line of display information: appending floats and
// text, removing a substring, and reading the result as a C string. Floats are appended with two
// decimals, rounded, so 99.9375 becomes 99.94.
struct FloatCase {
	float value;
	const char* text;
};

constexpr FloatCase kFloatCases[] = {
	{1600.0f, "1600.00"},
	{-1.5f, "-1.50"},
	{768.0f, "768.00"},
	{0.25f, "0.25"},
	{1e6f, "1000000.00"},
	{99.9375f, "99.94"},
};

TEST(BStringTest, AppendsFloatsWithTwoDecimals)
{
	for (const FloatCase& c : kFloatCases) {
		BString text;
		text << c.value;
		EXPECT_STREQ(text.String(), c.text) << c.value;
	}
}

TEST(BStringTest, BuildsTheInfoLineAndRemovesEveryOccurrence)
{
	BString resolution;
	resolution = "";
	resolution << 1600.0f << "x" << 1200.0f << " Pixels, ";
	EXPECT_STREQ(resolution.String(), "1600.00x1200.00 Pixels, ");
	BString info;
	info << resolution.String() << "32 bit Color";
	info.RemoveAll(".00");
	EXPECT_STREQ(info.String(), "1600x1200 Pixels, 32 bit Color");
	// Both ".00" are gone, leaving 36 - 6 = 30 characters.
	EXPECT_EQ(info.Length(), 30);
}

TEST(BStringTest, EmptyStringIsNeverNull)
{
	BString empty;
	ASSERT_NE(empty.String(), nullptr);
	EXPECT_STREQ(empty.String(), "");
	empty = nullptr;
	EXPECT_STREQ(empty.String(), "");
	// Matches do not overlap: "aaaa" holds two of "aa", and nothing remains.
	BString overlapping("aaaa");
	overlapping.RemoveAll("aa");
	EXPECT_STREQ(overlapping.String(), "");
}

}  // namespace
