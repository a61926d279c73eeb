// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <Rect.h>

namespace {

// Pins that a default BRect is invalid, its right and bottom being -1, and that insets and offsets
// keep fractions: 0 to 1599 inset by 600.625 gives 600.625 to 998.375.
TEST(BRectTest, DefaultIsInvalidAndInsetWorksInFloat)
{
	BRect rect;
	EXPECT_EQ(rect, BRect(0, 0, -1, -1));
	EXPECT_FALSE(rect.IsValid());

	BRect frame(0, 0, 1599, 1199);
	const float inset = float(99.9375 * 6 + 1);
	frame.InsetBy(inset, 0);
	EXPECT_FLOAT_EQ(frame.left, 600.625f);
	EXPECT_FLOAT_EQ(frame.right, 998.375f);
	EXPECT_EQ(frame.top, 0);

	const BRect moved = BRect(0, 0, 115, 0).OffsetToCopy(403.75f, 803.3333f);
	EXPECT_EQ(moved, BRect(403.75f, 803.3333f, 518.75f, 803.3333f));
	EXPECT_EQ(moved.Width(), 115);
}

}  // namespace
