// SPDX-License-Identifier: MIT
#include <Bitmap.h>
#include <DrawingLog.h>
#include <Font.h>

#include "PlavoraTest.h"

namespace {

// Checks, call by call, how the test card is drawn, by comparing recorded drawing calls with
// strings built here. Hand-worked coordinates for two screen sizes sit in tables, and the helpers
// turn them into the ordered list that a complete draw must produce. The tests start the program,
// invalidate the main view under the window lock, release it, wait for idle and then read the last
// draw. Further tests cover the grid members left after drawing, the colour depth wording, and
// which parts follow a mode change while the program runs.
const std::string kView = "Main View";

// Coordinates are kept as text because they are compared with logged text, so every digit counts.
// With 1600 columns the right edge is 1599 and a grid step is 1599 / 16 = 99.9375, which gives
// fifteen inner lines. The rows divide 1199 by 12 and give eleven.
struct Card {
	int32 width, height;
	const char* frame;
	std::vector<const char*> verticals;
	std::vector<const char*> horizontals;
	std::vector<const char*> circles;
	const char* titleBox;
	const char* titlePenY;
	// Half the right edge, 1599 / 2 = 799.5, and shared by the title and the info line.
	double titleCentre;  // 8u
	const char* barBox;
	std::vector<const char*> bars;
	const char* upperBox;
	const char* upperPicture;
	const char* lowerBox;
	const char* lowerPicture;
	const char* buttonBox;
	const char* infoBox;
	const char* infoPenY;
	const char* infoText;
};

// The horizontals carry the rounding of repeated float addition, so the ninth is 899.25006 and not
// 899.25. The lower circles reach nearly the same height by another route, 1199 - 199.83333, and
// so read 999.1667 where the grid line reads 999.16675. Recomputing these values with other
// arithmetic can change the last digits and break the match.
const Card kCard1600 = {1600, 1200, "0,0,1599,1199",
	{"99.9375", "199.875", "299.8125", "399.75", "499.6875", "599.625", "699.5625", "799.5",
		"899.4375", "999.375", "1099.3125", "1199.25", "1299.1875", "1399.125", "1499.0625"},
	{"99.916664", "199.83333", "299.75", "399.66666", "499.5833", "599.5", "699.4167", "799.3334",
		"899.25006", "999.16675", "1099.0834"},
	{"200,0,1399,1199", "0,0,199.875,199.83333", "1399.125,0,1599,199.83333",
		"0,999.1667,199.875,1199", "1399.125,999.1667,1599,1199"},
	"600.625,100.916664,998.375,198.83333", "163.375", 799.5,
	"400.75,200.83333,1198.25,398.66666",
	{"403.75,203.83333,496.6875,395.66666", "502.6875,203.83333,596.625,395.66666",
		"602.625,203.83333,696.5625,395.66666", "702.5625,203.83333,796.5,395.66666",
		"802.5,203.83333,896.4375,395.66666", "902.4375,203.83333,996.375,395.66666",
		"1002.375,203.83333,1096.3125,395.66666", "1102.3125,203.83333,1196.25,395.66666"},
	"200.875,400.66666,1398.125,598.5", "249.84375,404.66666",
	"200.875,600.5,1398.125,798.3333", "249.84375,605.5",
	"400.75,800.3333,1198.25,998.1667", "600.625,1000.1667,998.375,1098.0834", "1055.125",
	"1600x1200 Pixels, 32 bit Color"};

const Card kCard1024 = {1024, 768, "0,0,1023,767",
	{"63.9375", "127.875", "191.8125", "255.75", "319.6875", "383.625", "447.5625", "511.5",
		"575.4375", "639.375", "703.3125", "767.25", "831.1875", "895.125", "959.0625"},
	{"63.916668", "127.833336", "191.75", "255.66667", "319.58334", "383.5", "447.41666",
		"511.3333", "575.25", "639.1667", "703.0834"},
	{"128,0,895,767", "0,0,127.875,127.833336", "895.125,0,1023,127.833336",
		"0,639.1667,127.875,767", "895.125,639.1667,1023,767"},
	"384.625,64.916664,638.375,126.833336", "109.375", 511.5,
	"256.75,128.83333,766.25,254.66667",
	{"259.75,131.83333,316.6875,251.66667", "322.6875,131.83333,380.625,251.66667",
		"386.625,131.83333,444.5625,251.66667", "450.5625,131.83333,508.5,251.66667",
		"514.5,131.83333,572.4375,251.66667", "578.4375,131.83333,636.375,251.66667",
		"642.375,131.83333,700.3125,251.66667", "706.3125,131.83333,764.25,251.66667"},
	"128.875,256.66666,894.125,382.5", "159.84375,260.66666",
	"128.875,384.5,894.125,510.33334", "159.84375,389.5",
	"256.75,512.3333,766.25,638.1667", "384.625,640.1667,638.375,702.0833", "677.125",
	"1024x768 Pixels, 32 bit Color"};

// Indexed in step with the bars of a card, so a card may hold at most eight of them.
const char* const kBarColors[] = {"0,0,255,255", "0,255,255,255", "255,0,255,255",
	"255,0,128,255", "255,0,0,255", "255,128,0,255", "255,255,0,255", "0,255,0,255"};

std::string Color(const char* rgba)
{
	return Call("SetHighColor", kView, rgba, false);
}

// The pen starts half the text width left of the centre and then a further offset to the left. A
// text 100 wide with centre 799.5 and offset 43 starts at 799.5 - 50 - 43 = 706.5. The width comes
// from be_plain_font at its own size, not from the 26 or 12 set on the view. The arithmetic stays
// in double and is narrowed to float just before formatting.
std::string TextPen(double centre, double offset, const char* text, const char* penY)
{
	const double w = be_plain_font->StringWidth(text);
	return Call("MovePenTo", kView, kit::DrawingLog::FormatFloat(float(centre - 0.5 * w - offset))
		+ "," + penY, false);
}

std::string BitmapCall(const BBitmap* bitmap, const char* at)
{
	// BRect::Width() is right minus left, so bounds of 0 to 255 report 255 although they span 256
	// pixels. The added 1 gives the pixel count.
	const BRect bounds = bitmap->Bounds();
	return Call("DrawBitmap", kView, std::string(at) + "," + kit::DrawingLog::FormatFloat(bounds.Width() + 1)
		+ "," + kit::DrawingLog::FormatFloat(bounds.Height() + 1), false);
}

// The card's fifteen steps as the calls they make.
std::vector<std::string> ExpectedCard(const Card& card, const MainView* main)
{
	const std::string font = Call("SetFont", kView,
		"\"DejaVu Sans\",\"Book\",10," + std::to_string(B_FONT_ALL), false);
	const std::string right = std::to_string(card.width - 1);
	const std::string bottom = std::to_string(card.height - 1);
	std::vector<std::string> calls = {Color("255,255,255,255"),
		Call("SetPenSize", kView, "1", false), Call("StrokeRect", kView, card.frame)};
	// Edges are left out of the grid lists, as the frame rectangle has already drawn them.
	for (const char* x : card.verticals)
		calls.push_back(Call("StrokeLine", kView, std::string(x) + ",0," + x + "," + bottom));
	for (const char* y : card.horizontals)
		calls.push_back(Call("StrokeLine", kView, std::string("0,") + y + "," + right + "," + y));
	calls.push_back(Color("255,128,0,255"));
	for (const char* circle : card.circles)
		calls.push_back(Call("StrokeEllipse", kView, circle));

	calls.push_back(Color("0,0,0,255"));
	calls.push_back(Call("FillRect", kView, card.titleBox));
	// SetFont carries size 10, so the size call has to follow it to take effect.
	calls.insert(calls.end(), {Color("255,255,255,255"), Call("SetLowColor", kView, "0,0,0,255", false),
		font, Call("SetFontSize", kView, "26", false),
		TextPen(card.titleCentre, 43, "Plavora", card.titlePenY),
		Call("DrawString", kView, "\"Plavora\"", false)});

	calls.push_back(Color("0,0,0,255"));
	calls.push_back(Call("FillRect", kView, card.barBox));
	for (size_t i = 0; i < card.bars.size(); i++) {
		calls.push_back(Color(kBarColors[i]));
		calls.push_back(Call("FillRect", kView, card.bars[i]));
	}

	calls.push_back(Color("0,0,0,255"));
	calls.push_back(Call("FillRect", kView, card.upperBox));
	if (main->fColorfadeBitmap != nullptr)
		calls.push_back(BitmapCall(main->fColorfadeBitmap, card.upperPicture));
	// No colour call comes before this box or the two after it, because the black set for the
	// upper box is still current and drawing a bitmap does not change it.
	calls.push_back(Call("FillRect", kView, card.lowerBox));
	if (main->fBrightnessBitmap != nullptr)
		calls.push_back(BitmapCall(main->fBrightnessBitmap, card.lowerPicture));
	calls.push_back(Call("FillRect", kView, card.buttonBox));
	calls.push_back(Call("FillRect", kView, card.infoBox));

	calls.insert(calls.end(), {Color("255,255,255,255"), Call("SetLowColor", kView, "0,0,0,255", false),
		font, Call("SetFontSize", kView, "12", false),
		TextPen(card.titleCentre, 10, card.infoText, card.infoPenY),
		Call("DrawString", kView, std::string("\"") + card.infoText + "\"", false)});
	return calls;
}

class TestCardTest : public PlavoraTest, public ::testing::WithParamInterface<const Card*> {};

TEST_P(TestCardTest, DrawsTheFifteenStepsWithTheirExactValues)
{
	const Card& card = *GetParam();
	StartPlavora(card.width, card.height, B_RGB32, true);
	fAppWindow->Lock();
	// Only a small corner is invalidated, yet the full list is expected, so drawing must not be
	// cut down to the update rectangle. The lock is released before waiting because the window's
	// own thread needs it to draw.
	fAppWindow->fMainView->Invalidate(BRect(10, 10, 20, 20));
	fAppWindow->Unlock();
	ASSERT_TRUE(WaitForIdle());
	const std::vector<std::string> calls = LastDrawOf(kView);
	const std::vector<std::string> expected = ExpectedCard(card, fAppWindow->fMainView);
	// Fatal on a mismatch, which keeps the loop below from indexing past the shorter list.
	ASSERT_EQ(calls.size(), expected.size());
	for (size_t i = 0; i < calls.size(); i++)
		EXPECT_EQ(calls[i], expected[i]) << "call " << i;

	fAppWindow->Lock();
	const MainView* main = fAppWindow->fMainView;
	EXPECT_STREQ(main->fInfoText.String(), card.infoText);
	EXPECT_STREQ(main->fColorDepthText.String(), "32 bit Color");
	using kit::DrawingLog;
	// The member still holds the last bar after drawing, since one rectangle is reused for the
	// whole row.
	EXPECT_EQ(DrawingLog::FormatFloat(main->fBarRect.left) + "," + DrawingLog::FormatFloat(main->fBarRect.top)
		+ "," + DrawingLog::FormatFloat(main->fBarRect.right) + ","
		+ DrawingLog::FormatFloat(main->fBarRect.bottom), card.bars.back());
	fAppWindow->Unlock();
}

// The width alone names each case, and test names must be unique, so two cards of equal width
// would clash.
INSTANTIATE_TEST_SUITE_P(Sizes, TestCardTest, ::testing::Values(&kCard1600, &kCard1024),
	[](const auto& info) { return std::to_string(info.param->width); });

TEST_F(PlavoraTest, GridMembersAreLeftAsTheLoopsEndThem)
{
	struct Left {
		int32 width, height;
		float stepX, gridX, stepY, gridY;
	};
	// Adding the step until the edge leaves the position on the edge itself, 16 * 99.9375 = 1599.
	// For 768 rows the rounded step adds up to one float above 767, hence 767.00006. The
	// comparisons are exact on purpose.
	constexpr Left kLeft[] = {
		{1600, 1200, 99.9375f, 1599, 99.91666412353516f, 1199},
		{1024, 768, 63.9375f, 1023, 63.91666793823242f, 767.0000610351562f},
	};
	for (const Left& left : kLeft) {
		StartPlavora(left.width, left.height);
		fAppWindow->Lock();
		const MainView* main = fAppWindow->fMainView;
		EXPECT_EQ(main->fGridStepX, left.stepX);
		EXPECT_EQ(main->fGridX, left.gridX);
		EXPECT_EQ(main->fGridStepY, left.stepY);
		EXPECT_EQ(main->fGridY, left.gridY);
		fAppWindow->Unlock();
		// Each round needs its own start at a new size, so the runner is quit and dropped before
		// the loop repeats.
		ASSERT_TRUE(fRunner->Quit());
		fRunner.reset();
	}
}

TEST_F(PlavoraTest, ColorDepthWordsFollowTheCurrentColorSpace)
{
	struct Depth {
		color_space space;
		const char* info;
	};
	// Four colour spaces have a bit count of their own. The last two rows expect the shared
	// fallback wording, which B_RGB24 gets as well despite its 24 bits.
	constexpr Depth kDepths[] = {
		{B_CMAP8, "800x600 Pixels, 8 bit Color"},
		{B_RGB15, "800x600 Pixels, 15 bit Color"},
		{B_RGB16, "800x600 Pixels, 16 bit Color"},
		{B_RGB32, "800x600 Pixels, 32 bit Color"},
		{B_RGB24, "800x600 Pixels, monocrome"},
		{B_GRAY8, "800x600 Pixels, monocrome"},
	};
	StartPlavora(800, 600, B_RGB32, true);
	for (const Depth& depth : kDepths) {
		// The program is not restarted between rows, so the wording has to be chosen at draw time.
		// The size stays the same to isolate the depth.
		Display().SetMode(800, 600, depth.space);
		fAppWindow->Lock();
		fAppWindow->fMainView->Invalidate();
		fAppWindow->Unlock();
		ASSERT_TRUE(WaitForIdle());
		const std::vector<std::string> calls = LastDrawOf(kView);
		ASSERT_FALSE(calls.empty());
		EXPECT_EQ(calls.back(), Call("DrawString", kView, std::string("\"") + depth.info + "\"", false));
	}
}

// After a mode change the frame, grid and texts keep the stored size; circles, boxes and bars
// follow the current frame.
TEST_F(PlavoraTest, CardAfterAModeChangeFollowsTheCurrentFrameOnlyWhereItShould)
{
	StartPlavora(1600, 1200, B_RGB32, true);
	Display().SetMode(1024, 768, B_RGB16);
	fAppWindow->Lock();
	fAppWindow->fMainView->Invalidate();
	fAppWindow->Unlock();
	ASSERT_TRUE(WaitForIdle());
	const std::vector<std::string> calls = LastDrawOf(kView);
	// Matches a whole call string anywhere in the draw, so these checks say nothing about order or
	// about extra calls.
	auto has = [&](const std::string& call) {
		return std::find(calls.begin(), calls.end(), call) != calls.end();
	};
	EXPECT_TRUE(has(Call("StrokeRect", kView, "0,0,1599,1199")));
	EXPECT_TRUE(has(Call("StrokeLine", kView, "1499.0625,0,1499.0625,1199")));
	EXPECT_TRUE(has(Call("StrokeEllipse", kView, "128,0,895,767")));
	EXPECT_TRUE(has(Call("StrokeEllipse", kView, "0,0,199.875,199.83333")));
	// Corner circles keep the stored diameter but hang from the current edges: 1023 - 199.875 =
	// 823.125 across and 767 - 199.83333 = 567.1667 down.
	EXPECT_TRUE(has(Call("StrokeEllipse", kView, "823.125,0,1023,199.83333")));
	EXPECT_TRUE(has(Call("StrokeEllipse", kView, "0,567.1667,199.875,767")));
	EXPECT_TRUE(has(Call("StrokeEllipse", kView, "823.125,567.1667,1023,767")));
	// The title box: the current frame inset by the stored 6u + 1, rows from the stored v.
	EXPECT_TRUE(has(Call("FillRect", kView, "600.625,100.916664,422.375,-233.16667")));
	// Left and top come from the stored grid, right and bottom from the current frame less stored
	// steps. That gives 1023 - 1099.3125 - 3 = -79.3125 and 767 - 799.3333 - 4 = -36.3333, an
	// inverted rectangle that is still expected in the log.
	EXPECT_TRUE(has(Call("FillRect", kView, "403.75,203.83333,-79.3125,-36.333332")));
	EXPECT_TRUE(has(TextPen(799.5, 10, "1600x1200 Pixels, 16 bit Color", "1055.125")));
	EXPECT_EQ(calls.back(), Call("DrawString", kView, "\"1600x1200 Pixels, 16 bit Color\"", false));
}

}  // namespace
