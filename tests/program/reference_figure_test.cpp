// SPDX-License-Identifier: MIT
#include <cmath>

#include <DrawingLog.h>

#include "PlavoraTest.h"

namespace {

// Checks the recorded drawing calls and the screen pixels of the geometry pages against fixed
// expected values. The parameterized test walks to one page and compares its whole last draw, call
// by call and in order, with a list built from a Figure. The FigurePartsTest cases pick out one
// kind of call, or read a screenshot, for screen shapes and mode changes that the table does not
// hold. Coordinates are compared as text, so a difference in the last printed digit of a float
// fails a test.
const std::string kView = "Geometry View";

struct Figure {
	const char* name;
	int32 width, height;
	// Counted from 1: the test enters the geometry screen and then posts page - 1 next-page
	// messages, so page 3 takes two.
	int32 page;
	const char* color;
	// Each entry is one x of a line from top to bottom; horizontals hold the y values in the same
	// way, and circles hold whole "left,top,right,bottom" rectangles.
	std::vector<std::string> verticals;
	std::vector<std::string> horizontals;
	std::vector<std::string> circles;
};

// k times a column width that is exact in float, as the shortest decimals.
std::vector<std::string> Multiples(double width, int count)
{
	std::vector<std::string> values;
	// Starts at 1 because x = 0 belongs to the outline. The callers stop at 31 for the same
	// reason: 32 * 49.96875 is 1599, the right edge at 1600 pixels.
	for (int k = 1; k <= count; k++)
		values.push_back(kit::DrawingLog::FormatFloat(float(k * width)));
	return values;
}

const std::vector<std::string> kColumns1600 = {"99.9375", "199.875", "299.8125", "399.75",
	"499.6875", "599.625", "699.5625", "799.5", "899.4375", "999.375", "1099.3125", "1199.25",
	"1299.1875", "1399.125", "1499.0625"};
// Written out and not taken from Multiples, because the row height, 1199 / 12, is not exact in
// float and the digits drift: the ninth value is 899.25006, while 9 * 99.916664 is just under
// 899.25.
const std::vector<std::string> kRows1600 = {"99.916664", "199.83333", "299.75", "399.66666",
	"499.5833", "599.5", "699.4167", "799.3334", "899.25006", "999.16675", "1099.0834"};
// With rows of 1199 / 24 the drift lets a 24th line in, exactly on the bottom edge, where the
// coarse rows above stop at 11.
const std::vector<std::string> kFineRows1600 = {"49.958332", "99.916664", "149.875", "199.83333",
	"249.79166", "299.75", "349.70834", "399.6667", "449.62503", "499.58337", "549.5417", "599.5",
	"649.4583", "699.4166", "749.37494", "799.33325", "849.29156", "899.2499", "949.2082",
	"999.1665", "1049.1249", "1099.0833", "1149.0416", "1199"};
// The big circle is as wide as the screen is high and centred: (1599 - 1199) / 2 = 200 is its left
// edge. The four in the corners are two columns wide and two rows high, so the right ones start at
// 1599 - 199.875 = 1399.125.
const std::vector<std::string> kCircles1600 = {"200,0,1399,1199", "0,0,199.875,199.83333",
	"1399.125,0,1599,199.83333", "0,999.1667,199.875,1199", "1399.125,999.1667,1599,1199"};
const std::vector<std::string> kColumns1024 = {"63.9375", "127.875", "191.8125", "255.75",
	"319.6875", "383.625", "447.5625", "511.5", "575.4375", "639.375", "703.3125", "767.25",
	"831.1875", "895.125", "959.0625"};
const std::vector<std::string> kRows1024 = {"63.916668", "127.833336", "191.75", "255.66667",
	"319.58334", "383.5", "447.41666", "511.3333", "575.25", "639.1667", "703.0834"};
// The 24th value ends just short of the bottom edge at 767, so it is still a line of its own.
const std::vector<std::string> kFineRows1024 = {"31.958334", "63.916668", "95.875", "127.833336",
	"159.79167", "191.75", "223.70833", "255.66666", "287.625", "319.58334", "351.5417",
	"383.50003", "415.45837", "447.41672", "479.37506", "511.3334", "543.29175", "575.25006",
	"607.2084", "639.1667", "671.125", "703.0833", "735.0416", "766.99994"};
const std::vector<std::string> kCircles1024 = {"128,0,895,767", "0,0,127.875,127.833336",
	"895.125,0,1023,127.833336", "0,639.1667,127.875,767", "895.125,639.1667,1023,767"};

// Must stay below the vectors it copies: they are filled at program start in order of definition,
// and a table placed above them would copy empty lists.
const Figure kFigures[] = {
	{"Page1At1600", 1600, 1200, 1, "255,255,255,255", kColumns1600, kRows1600, kCircles1600},
	{"Page2At1600", 1600, 1200, 2, "0,255,0,255", kColumns1600, kRows1600, kCircles1600},
	{"Page3At1600", 1600, 1200, 3, "255,255,255,255", Multiples(49.96875, 31), kFineRows1600,
		kCircles1600},
	{"Page1At1024", 1024, 768, 1, "255,255,255,255", kColumns1024, kRows1024, kCircles1024},
	{"Page4At1024", 1024, 768, 4, "0,255,0,255", Multiples(31.96875, 31), kFineRows1024,
		kCircles1024},
};

class ReferenceFigureTest : public PlavoraTest, public ::testing::WithParamInterface<Figure> {};

TEST_P(ReferenceFigureTest, GridLinesAndCirclesHaveTheirExactValues)
{
	const Figure& figure = GetParam();
	StartPlavora(figure.width, figure.height, B_RGB32, true);
	Post(kGeometryCommand);
	for (int32 page = 1; page < figure.page; page++)
		Post(kNextPageCommand, kGeometryScreenID);
	ASSERT_TRUE(WaitForIdle());

	const std::string right = std::to_string(figure.width - 1);
	const std::string bottom = std::to_string(figure.height - 1);
	// The order is part of the check: colour, pen size and outline, then verticals, horizontals
	// and circles. Page 1 at 1600x1200 gives 3 + 15 + 11 + 5 = 34 calls.
	std::vector<std::string> expected = {Call("SetHighColor", kView, figure.color, false),
		Call("SetPenSize", kView, "1", false), Call("StrokeRect", kView, "0,0," + right + "," + bottom)};
	for (const std::string& x : figure.verticals)
		expected.push_back(Call("StrokeLine", kView, x + ",0," + x + "," + bottom));
	for (const std::string& y : figure.horizontals)
		expected.push_back(Call("StrokeLine", kView, "0," + y + "," + right + "," + y));
	for (const std::string& circle : figure.circles)
		expected.push_back(Call("StrokeEllipse", kView, circle));

	const std::vector<std::string> calls = LastDrawOf(kView);
	// Has to end the test on a mismatch, since the loop indexes expected by the length of calls.
	ASSERT_EQ(calls.size(), expected.size());
	for (size_t i = 0; i < calls.size(); i++)
		EXPECT_EQ(calls[i], expected[i]) << "call " << i;
}

INSTANTIATE_TEST_SUITE_P(Figures, ReferenceFigureTest, ::testing::ValuesIn(kFigures),
	[](const auto& info) { return std::string(info.param.name); });

// Calls of one kind from a geometry page.
class FigurePartsTest : public PlavoraTest {
protected:
	std::vector<std::string> Page(int32 page, const std::string& op)
	{
		Post(kGeometryCommand);
		for (int32 i = 1; i < page; i++)
			Post(kNextPageCommand, kGeometryScreenID);
		// EXPECT and not ASSERT, which cannot be used in a function that returns a value.
		EXPECT_TRUE(WaitForIdle());
		std::vector<std::string> selected;
		for (const std::string& call : LastDrawOf(kView)) {
			// The closing quote is part of the search text, so an operation whose name merely
			// begins with op does not match.
			if (call.find(R"("op":")" + op + "\"") != std::string::npos)
				selected.push_back(call);
		}
		// Puts the page far past the last one, so that the next step forward leads back to the
		// main screen. Without this a second Page() in the same test would start from a geometry
		// page, where the enter command has no effect.
		fAppWindow->Lock();
		fAppWindow->fPage = 100;
		fAppWindow->Unlock();
		Post(kNextPageCommand, kGeometryScreenID);
		EXPECT_TRUE(WaitForIdle());
		return selected;
	}
};

TEST_F(FigurePartsTest, At800x600TheLastRowLineLandsOnTheBottomEdge)
{
	StartPlavora(800, 600, B_RGB32, true);
	std::vector<std::string> lines = Page(1, "StrokeLine");
	ASSERT_EQ(lines.size(), 15u + 12u);
	// The 15 verticals come first, so index 15 is the first horizontal line.
	EXPECT_EQ(lines[15], Call("StrokeLine", kView, "0,49.916668,799,49.916668"));
	EXPECT_EQ(lines.back(), Call("StrokeLine", kView, "0,599,799,599"));
	lines = Page(3, "StrokeLine");
	// Here the fine rows stop at 23: no 24th line is drawn at the bottom edge, unlike at
	// 1600x1200.
	ASSERT_EQ(lines.size(), 31u + 23u);
	EXPECT_EQ(lines.back(), Call("StrokeLine", kView, "0,574.0417,799,574.0417"));
}

TEST_F(FigurePartsTest, PortraitScreenGetsABigCircleWiderThanTheScreen)
{
	StartPlavora(768, 1024, B_RGB32, true);
	const std::vector<std::string> circles = Page(1, "StrokeEllipse");
	// The diameter is the height, 1023, around the centre x of 383.5, hence 383.5 - 511.5 = -128
	// on the left and 895 on the right.
	const std::vector<std::string> expected = {Call("StrokeEllipse", kView, "-128,0,895,1023"),
		Call("StrokeEllipse", kView, "0,0,95.875,170.5"),
		Call("StrokeEllipse", kView, "671.125,0,767,170.5"),
		Call("StrokeEllipse", kView, "0,852.5,95.875,1023"),
		Call("StrokeEllipse", kView, "671.125,852.5,767,1023")};
	EXPECT_EQ(circles, expected);
}

TEST_F(FigurePartsTest, AfterAModeChangeCirclesFollowTheCurrentFrameAndTheGridDoesNot)
{
	StartPlavora(1600, 1200, B_RGB32, true);
	Display().SetMode(1024, 768, B_RGB32);
	const std::vector<std::string> circles = Page(1, "StrokeEllipse");
	// The corner circles keep the size from the 1600x1200 grid but sit in the corners of the new
	// frame: 1023 - 199.875 = 823.125 and 767 - 199.83333 = 567.1667.
	const std::vector<std::string> expected = {Call("StrokeEllipse", kView, "128,0,895,767"),
		Call("StrokeEllipse", kView, "0,0,199.875,199.83333"),
		Call("StrokeEllipse", kView, "823.125,0,1023,199.83333"),
		Call("StrokeEllipse", kView, "0,567.1667,199.875,767"),
		Call("StrokeEllipse", kView, "823.125,567.1667,1023,767")};
	EXPECT_EQ(circles, expected);
	const std::vector<std::string> lines = Page(1, "StrokeLine");
	ASSERT_EQ(lines.size(), 26u);
	EXPECT_EQ(lines.front(), Call("StrokeLine", kView, "99.9375,0,99.9375,1199"));
}

TEST_F(FigurePartsTest, GridLinesLandOnThePixelsTheRuleGives)
{
	StartPlavora(1600, 1200);
	Post(kGeometryCommand);
	ASSERT_TRUE(WaitForIdle());
	const kit::Surface screen = Display().Screenshot();
	// Column k * 99.9375 lands on floor(x + 0.5); row 99.916664 on 100, 1099.0834 on 1099.
	for (int k = 1; k <= 15; k++) {
		// For k = 8 the position is 799.5, a tie that goes up to 800. At y = 50 the probe lies
		// between the outline and the first row line, and no circle passes next to a column there.
		const int32 column = int32(std::floor(k * 99.9375 + 0.5));
		EXPECT_EQ(screen.At(column, 50), 0xffffffffu) << "line " << k;
		EXPECT_EQ(screen.At(column - 1, 50), 0xff000000u) << "line " << k;
		EXPECT_EQ(screen.At(column + 1, 50), 0xff000000u) << "line " << k;
	}
	// x = 250 lies between the columns at 200 and 300 and outside the corner circles, so only the
	// row lines can colour these pixels.
	EXPECT_EQ(screen.At(250, 100), 0xffffffffu);
	EXPECT_EQ(screen.At(250, 99), 0xff000000u);
	EXPECT_EQ(screen.At(250, 1099), 0xffffffffu);
	EXPECT_EQ(screen.At(250, 1100), 0xff000000u);
	EXPECT_EQ(screen.At(0, 50), 0xffffffffu) << "the outline";
	EXPECT_EQ(screen.At(1599, 50), 0xffffffffu);
}

}  // namespace
