// SPDX-License-Identifier: MIT
#include <Bitmap.h>
#include <DrawingLog.h>

#include "PlavoraTest.h"

namespace {

// Checks the full-screen test pages through both the logged drawing calls and the pixels they
// leave behind. A fixture enters a screen by posting its command, steps forward with next-page
// commands and returns the calls of the last draw. It can also force a page number from outside
// the range straight into the window. The tests compare those calls with expected strings for
// various frame sizes, and read screenshots where rounding or line spacing matters.
std::string Fill(const std::string& view, const std::string& rect)
{
	return Call("FillRect", view, rect);
}

std::string High(const std::string& view, const std::string& rgba)
{
	return Call("SetHighColor", view, rgba, false);
}

// Shows a page of a test screen and returns that view's calls from its last Draw.
class TestScreenTest : public PlavoraTest {
protected:
	// Paging counts from 1, so page 5 takes four next-page posts and page 1 takes none. The screen
	// must therefore be freshly entered, not already on a later page. The checks are EXPECT
	// because a fatal gtest assertion cannot be used in a function that returns a value.
	std::vector<std::string> DrawPage(uint32 enter, int32 screenID, int32 page)
	{
		Post(enter);
		for (int32 i = 1; i < page; i++)
			Post(kNextPageCommand, screenID);
		EXPECT_TRUE(WaitForIdle());
		return LastDrawOf(ViewName(screenID));
	}

	// Draw with a page number the window would never leave in place.
	std::vector<std::string> DrawOutOfRange(uint32 enter, int32 screenID, int32 page)
	{
		Post(enter);
		EXPECT_TRUE(WaitForIdle());
		// Discards what entering the screen logged, so the later TakeCalls returns just the forced
		// redraw.
		TakeCalls();
		fAppWindow->Lock();
		fAppWindow->fPage = page;
		BView* view = fAppWindow->ChildAt(0);
		view->Invalidate();
		fAppWindow->Unlock();
		EXPECT_TRUE(WaitForIdle());
		std::vector<std::string> calls = TakeCalls();
		fAppWindow->Lock();
		// Puts back a valid page before the previous-page command, so that the command acts on
		// page 1 and not on the forced number.
		fAppWindow->fPage = 1;
		fAppWindow->Unlock();
		Post(kPreviousPageCommand, screenID);
		EXPECT_TRUE(WaitForIdle());
		return calls;
	}

	static std::string ViewName(int32 screenID)
	{
		return screenID == kGeometryScreenID ? "Geometry View"
			: screenID == kColorScreenID     ? "Color View"
											 : "Moire View";
	}

	// Pixel i of a row of the screen.
	uint32 PixelAt(int32 x, int32 y) { return Display().Screenshot().At(x, y); }
};

TEST_F(TestScreenTest, ColorPagesAreOneFillEachAndASquareOnBlack)
{
	const std::string view = "Color View";
	const std::string frame = "0,0,1599,1199";
	struct Page {
		int32 page;
		std::vector<std::string> calls;
	};
	const Page kPages[] = {
		{1, {High(view, "255,255,255,255"), Fill(view, frame)}},
		{2, {High(view, "255,0,0,255"), Fill(view, frame)}},
		{3, {High(view, "0,255,0,255"), Fill(view, frame)}},
		{4, {High(view, "0,0,255,255"), Fill(view, frame)}},
		{5, {High(view, "0,0,0,255"), Fill(view, frame), High(view, "255,255,255,255"),
				Fill(view, "766.5,566.5,832.5,632.5")}},
	};
	StartPlavora(1600, 1200, B_RGB32, true);
	for (const Page& page : kPages) {
		EXPECT_EQ(DrawPage(kColorCommand, kColorScreenID, page.page), page.calls) << "page " << page.page;
		fAppWindow->Lock();
		// Moves far past the last page so that the next-page command ends this visit, and the
		// following DrawPage can count from page 1 again.
		fAppWindow->fPage = 100;
		fAppWindow->Unlock();
		Post(kNextPageCommand, kColorScreenID);
		ASSERT_TRUE(WaitForIdle());
	}
}

TEST_F(TestScreenTest, ColorSquareIsCentredOnTheCurrentFrame)
{
	StartPlavora(1600, 1200, B_RGB32, true);
	Display().SetMode(1024, 768, B_RGB32);
	const std::vector<std::string> calls = DrawPage(kColorCommand, kColorScreenID, 5);
	ASSERT_EQ(calls.size(), 4u);
	EXPECT_EQ(calls[1], Fill("Color View", "0,0,1599,1199")) << "the black fill keeps the stored frame";
	EXPECT_EQ(calls[3], Fill("Color View", "478.5,350.5,544.5,416.5"));
	// The edge at 478.5 lands on pixel 479, so 478 is still black and 479 is the first white one.
	// The probes sit on the diagonal and so test both axes at once.
	EXPECT_EQ(PixelAt(478, 350), 0xff000000u);
	EXPECT_EQ(PixelAt(479, 351), 0xffffffffu);
	EXPECT_EQ(PixelAt(545, 417), 0xffffffffu) << "544.5 lands on pixel 545";
	EXPECT_EQ(PixelAt(546, 418), 0xff000000u);
}

TEST_F(TestScreenTest, PagesOutOfRangeDrawNothingAndLeaveTheScreenBlack)
{
	struct Screen {
		uint32 enter;
		int32 screenID;
	};
	constexpr Screen kScreens[] = {
		{kGeometryCommand, kGeometryScreenID},
		{kColorCommand, kColorScreenID},
		{kMoireCommand, kMoireScreenID},
	};
	StartPlavora(320, 240, B_RGB32, true);
	for (const Screen& screen : kScreens) {
		for (int32 page : {0, -1, 6, 7, 1000}) {
			// Page 5 is valid on the colour screen alone, so the first number past the end is 6
			// there and 5 elsewhere. The loop variable is a copy, and changing it affects this
			// round only.
			if (page == 6 && screen.screenID != kColorScreenID)
				page = 5;
			const std::vector<std::string> calls
				= DrawOutOfRange(screen.enter, screen.screenID, page);
			// The single entry is the record of the draw itself, which TakeCalls includes, with no
			// drawing call after it.
			ASSERT_EQ(calls.size(), 1u) << ViewName(screen.screenID) << " page " << page;
			EXPECT_EQ(calls[0], R"({"op":"Draw","view":")" + ViewName(screen.screenID) + R"("})");
		}
	}
}

// Lines stand on even coordinates from 0, so a width gives (width + 1) / 2 of them, rounded down,
// and the last is at twice that count less 2. A width of 1023 gives 512 lines ending at 1022.
struct MoireCase {
	int32 width, height;
	int32 verticals;
	int32 lastX;
	int32 horizontals;
	int32 lastY;
};

constexpr MoireCase kMoireCases[] = {
	{1600, 1200, 800, 1598, 600, 1198},
	{1024, 768, 512, 1022, 384, 766},
	{1023, 767, 512, 1022, 384, 766},  // even R and B: a line on the last column and row
	{1, 1, 1, 0, 1, 0},                // R = B = 0: exactly one line each
	{2, 3, 1, 0, 2, 2},
};

TEST_F(TestScreenTest, MoireGratingsCountTheirLinesForEvenAndOddFrames)
{
	for (const MoireCase& moire : kMoireCases) {
		SCOPED_TRACE(std::to_string(moire.width) + "x" + std::to_string(moire.height));
		StartPlavora(moire.width, moire.height, B_RGB32, true);
		const std::string view = "Moire View";
		const std::string bottom = std::to_string(moire.height - 1);
		const std::string right = std::to_string(moire.width - 1);
		std::vector<std::string> calls = DrawPage(kMoireCommand, kMoireScreenID, 3);
		// One more than the line count, for the colour call that comes first.
		ASSERT_EQ(calls.size(), size_t(moire.verticals + 1));
		EXPECT_EQ(calls[0], High(view, "255,255,255,255"));
		EXPECT_EQ(calls[1], Call("StrokeLine", view, "0,0,0," + bottom));
		const std::string lastX = std::to_string(moire.lastX);
		EXPECT_EQ(calls.back(), Call("StrokeLine", view, lastX + ",0," + lastX + "," + bottom));
		fAppWindow->Lock();
		// The offset is left at the first position past the edge, for example 1598 + 2 = 1600.
		EXPECT_EQ(fAppWindow->fMoireView->fXOffset, float(moire.lastX + 2));
		fAppWindow->Unlock();

		Post(kNextPageCommand, kMoireScreenID);
		ASSERT_TRUE(WaitForIdle());
		calls = LastDrawOf(view);
		ASSERT_EQ(calls.size(), size_t(moire.horizontals + 1));
		const std::string lastY = std::to_string(moire.lastY);
		EXPECT_EQ(calls.back(), Call("StrokeLine", view, "0," + lastY + "," + right + "," + lastY));
		ASSERT_TRUE(fRunner->Quit());
		fRunner.reset();
	}
}

TEST_F(TestScreenTest, MoireFieldsAndGratingPixels)
{
	StartPlavora(1600, 1200, B_RGB32, true);
	EXPECT_EQ(DrawPage(kMoireCommand, kMoireScreenID, 1)[0], High("Moire View", "129,129,129,255"));
	EXPECT_EQ(PixelAt(0, 0), 0xff818181u);
	EXPECT_EQ(PixelAt(1599, 1199), 0xff818181u);
	Post(kNextPageCommand, kMoireScreenID);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(PixelAt(800, 600), 0xffa1a1a1u);
	Post(kNextPageCommand, kMoireScreenID);
	ASSERT_TRUE(WaitForIdle());
	// One snapshot serves all 4800 reads. Three rows are enough to show that the vertical lines
	// run the full height.
	const kit::Surface screen = Display().Screenshot();
	for (int32 y : {0, 600, 1199}) {
		for (int32 x = 0; x < 1600; x++)
			ASSERT_EQ(screen.At(x, y), x % 2 == 0 ? 0xffffffffu : 0xff000000u) << x << "," << y;
	}
	Post(kNextPageCommand, kMoireScreenID);
	ASSERT_TRUE(WaitForIdle());
	const kit::Surface rows = Display().Screenshot();
	for (int32 y = 0; y < 1200; y++)
		ASSERT_EQ(rows.At(777, y), y % 2 == 0 ? 0xffffffffu : 0xff000000u) << y;
}

}  // namespace
