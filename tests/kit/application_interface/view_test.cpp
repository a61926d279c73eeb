// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <Bitmap.h>
#include <Screen.h>

#include "TestWindow.h"

namespace {

// Runs a window with scripted views on a test display and checks the pixels and draw counts that
// result. Each window test calls Show first, then changes views from the test thread while holding
// the window's lock, since drawing happens elsewhere. It releases the lock, waits for idle so that
// pending draws have landed, and only then reads a screenshot or a counter. The remaining tests
// cover how the drawing log formats values and how BScreen follows a mode change.
constexpr rgb_color kRed = {255, 0, 0, 255};
constexpr rgb_color kWhite = {255, 255, 255, 255};
// Screenshot pixels hold alpha in the top byte, then red, green and blue, so kRed reads back as
// 0xffff0000.
constexpr uint32 kBlackPixel = 0xff000000u;
constexpr uint32 kWhitePixel = 0xffffffffu;
constexpr uint32 kRedPixel = 0xffff0000u;

class ViewTest : public ::testing::Test {
protected:
	// A window covering a W x H screen, holding one view of the given frame.
	void Show(int32 width, int32 height, BRect viewFrame, std::function<void(BView*)> draw)
	{
		fRunner = std::make_unique<AppRunner>(width, height);
		// The window takes the view over once it is attached and deletes it with itself, so the
		// fixture keeps a plain pointer and must not delete it.
		fView = new ScriptedView(viewFrame, "Test View", std::move(draw));
		ScriptedView* view = fView;
		RunWindowApp(*fRunner,
			[view, width, height] {
				// BRect includes its right and bottom edges, so a width of 200 needs a right edge
				// of 199.
				auto* window = new BWindow(BRect(0, 0, width - 1, height - 1), "Test",
					B_BORDERED_WINDOW, B_NOT_RESIZABLE);
				window->AddChild(view);
				return window;
			},
			&fWindow);
	}

	// Both edges of the area are included: {10, 10, 19, 19} is 100 pixels. Each call takes a new
	// screenshot, so wait for idle before calling it.
	int CountPixels(uint32 value, kit::PixelRect area) const
	{
		const kit::Surface screen = fRunner->Display().Screenshot();
		int count = 0;
		for (int32 y = area.top; y <= area.bottom; y++) {
			for (int32 x = area.left; x <= area.right; x++)
				count += screen.At(x, y) == value;
		}
		return count;
	}

	std::unique_ptr<AppRunner> fRunner;
	ScriptedView* fView = nullptr;
	BWindow* fWindow = nullptr;
};

TEST_F(ViewTest, ViewIsClearedToItsColourBeforeDraw)
{
	Show(200, 100, BRect(0, 0, 199, 99), [](BView* view) {
		view->SetHighColor(kWhite);
		view->FillRect(BRect(10, 10, 19, 19));
	});
	// Both changes are made under one hold of the lock, so the next draw sees the new colour.
	fWindow->Lock();
	fView->SetViewColor(kRed);
	fView->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 199, 99}), 100);
	// The view's 20000 pixels less the 100 of the white square, which shows that the clearing came
	// first and reached everything else.
	EXPECT_EQ(CountPixels(kRedPixel, {0, 0, 199, 99}), 200 * 100 - 100);
}

// A bitmap's pixels may be read after DrawBitmap has returned; what Draw does to the bitmap
// next, writing over it or deleting it, must not reach what was drawn.
TEST_F(ViewTest, ABitmapChangedOrDeletedAfterDrawingLandsAsItWasDrawn)
{
	Show(200, 100, BRect(0, 0, 199, 99), [](BView* view) {
		auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, 9, 9), B_RGBA32);
		std::fill_n(bitmap->Pixels(), 100, kRedPixel);
		view->DrawBitmap(bitmap.get(), BPoint(10, 10));
		// Overwrites the same 100 pixels after the first DrawBitmap. The square at 10 must stay
		// red while the one at 30 is white, so neither call may depend on the bitmap's later
		// contents.
		std::fill_n(static_cast<uint32*>(bitmap->Bits()), 100, kWhitePixel);
		view->DrawBitmap(bitmap.get(), BPoint(30, 10));
		// Gone before anything else is drawn, while the window is still drawing.
		bitmap.reset();
		view->SetHighColor(kRed);
		view->FillRect(BRect(50, 10, 59, 19));
	});
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(CountPixels(kRedPixel, {10, 10, 19, 19}), 100);
	EXPECT_EQ(CountPixels(kWhitePixel, {30, 10, 39, 19}), 100);
	EXPECT_EQ(CountPixels(kRedPixel, {50, 10, 59, 19}), 100);
}

TEST_F(ViewTest, OneInvalidateGivesOneDrawAndRequestsCoalesce)
{
	Show(64, 48, BRect(0, 0, 63, 47), nullptr);
	const int before = fView->fDraws;
	EXPECT_GE(before, 1);
	fWindow->Lock();
	fView->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(fView->fDraws, before + 1);

	// Holding the lock across all three requests keeps a draw from slipping in between them, so
	// they can merge into one.
	fWindow->Lock();
	fView->Invalidate();
	fView->Invalidate();
	fView->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(fView->fDraws, before + 2);
}

TEST_F(ViewTest, DetachedViewKeepsItsStateAndDrawsAgainWhenAttached)
{
	Show(64, 48, BRect(0, 0, 63, 47), nullptr);
	fWindow->Lock();
	fView->SetHighColor(kRed);
	fView->SetPenSize(3);
	// Removal hands the view back without deleting it, which is what lets the test read its state
	// and attach it again below.
	ASSERT_TRUE(fWindow->RemoveChild(fView));
	EXPECT_EQ(fView->Window(), nullptr);
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(CountPixels(kBlackPixel, {0, 0, 63, 47}), 64 * 48) << "an empty window is black";

	const int draws = fView->fDraws;
	fWindow->Lock();
	EXPECT_EQ(fView->HighColor(), kRed);
	EXPECT_EQ(fView->PenSize(), 3);
	fWindow->AddChild(fView);
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	// Attaching is enough to cause one draw; the test makes no Invalidate call here.
	EXPECT_EQ(fView->fDraws, draws + 1);
	EXPECT_EQ(fView->Window(), fWindow);
}

TEST_F(ViewTest, DeletedWindowDeletesOnlyTheViewsAttachedToIt)
{
	std::atomic<bool> attachedDeleted{false};
	std::atomic<bool> detachedDeleted{false};
	Show(64, 48, BRect(0, 0, 63, 47), nullptr);
	auto* detached = new ScriptedView(BRect(0, 0, 9, 9), "Detached");
	detached->fDeleted = &detachedDeleted;
	fView->fDeleted = &attachedDeleted;
	ASSERT_TRUE(fRunner->Quit());
	EXPECT_TRUE(attachedDeleted);
	EXPECT_FALSE(detachedDeleted);
	// This view was never attached to a window, so nothing else deletes it.
	delete detached;
}

// A coordinate lands on the pixel whose centre it is nearest to: floor(c + 0.5).
TEST_F(ViewTest, LinesRectanglesAndEllipsesLandOnThePixelRule)
{
	// The screen is 100 pixels wider and taller than the view, so that paint spilling over the
	// view's right or bottom edge would be counted.
	Show(1700, 1300, BRect(0, 0, 1599, 1199), nullptr);
	// Swaps the drawing function under the lock and waits for the result. The black view colour
	// wipes the previous figure, so each count covers one figure alone.
	auto redraw = [this](std::function<void(BView*)> draw) {
		fWindow->Lock();
		fView->fDrawing = std::move(draw);
		fView->SetViewColor(0, 0, 0);
		fView->Invalidate();
		fWindow->Unlock();
		ASSERT_TRUE(fRunner->WaitForIdle());
	};

	redraw([](BView* view) {
		view->SetHighColor(kWhite);
		// 99.9375 + 0.5 is 100.4375, whose floor is column 100. The line covers rows 0 to 1199,
		// hence 1200 pixels.
		view->StrokeLine(BPoint(99.9375f, 0), BPoint(99.9375f, 1199));
	});
	EXPECT_EQ(CountPixels(kWhitePixel, {100, 0, 100, 1199}), 1200);
	// The same count over the whole screen proves that no neighbouring column was touched.
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 1699, 1299}), 1200);

	redraw([](BView* view) {
		view->SetHighColor(kWhite);
		view->FillRect(BRect(0, 0, 1599, 1199));
	});
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 1599, 1199}), 1600 * 1200);
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 1699, 1299}), 1600 * 1200);

	redraw([](BView* view) {
		view->SetHighColor(kWhite);
		// One-pixel lines on the even columns must leave every odd column black; a line rounded to
		// the wrong side or drawn too wide would show at once.
		for (float x = 0; x <= 1599; x += 2)
			view->StrokeLine(BPoint(x, 0), BPoint(x, 1199));
	});
	const kit::Surface screen = fRunner->Display().Screenshot();
	for (int32 x = 0; x < 1600; x++) {
		const uint32 expected = x % 2 == 0 ? kWhitePixel : kBlackPixel;
		ASSERT_EQ(screen.At(x, 0), expected) << "column " << x;
		ASSERT_EQ(screen.At(x, 1199), expected) << "column " << x;
	}

	redraw([](BView* view) {
		view->SetHighColor(kWhite);
		view->StrokeEllipse(BRect(200, 0, 1399, 1199));
		// The right edge 199.875 lands on column 200 and the top edge 999.1667 on row 999, which
		// is where the checks below look for the small circle.
		view->StrokeEllipse(BRect(0, 999.1667f, 199.875f, 1199));
	});
	EXPECT_GT(CountPixels(kWhitePixel, {200, 0, 200, 1199}), 0) << "left side";
	EXPECT_GT(CountPixels(kWhitePixel, {1399, 0, 1399, 1199}), 0) << "right side";
	EXPECT_GT(CountPixels(kWhitePixel, {200, 0, 1399, 0}), 0) << "top side";
	EXPECT_GT(CountPixels(kWhitePixel, {200, 1199, 1399, 1199}), 0) << "bottom side";
	// This area lies left of the large ellipse and above the small one.
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 199, 998}), 0) << "nothing outside either box";
	EXPECT_EQ(CountPixels(kWhitePixel, {1400, 0, 1699, 1299}), 0);
	EXPECT_GT(CountPixels(kWhitePixel, {0, 999, 0, 1199}), 0) << "small circle's left side";
	EXPECT_GT(CountPixels(kWhitePixel, {200, 999, 200, 1199}), 0) << "small circle's right side";
	EXPECT_GT(CountPixels(kWhitePixel, {0, 999, 200, 999}), 0) << "small circle's top side";
}

TEST_F(ViewTest, ChildCannotPaintOutsideItsFrame)
{
	Show(100, 100, BRect(0, 0, 99, 99), nullptr);
	auto* child = new ScriptedView(BRect(10.25f, 20, 29.5f, 39), "Child", [](BView* view) {
		view->SetHighColor(kWhite);
		// These coordinates are the child's own and reach far past its frame on all sides, so only
		// clipping can keep the paint inside.
		view->FillRect(BRect(-50, -50, 500, 500));
		view->StrokeLine(BPoint(-1000, -1000), BPoint(1000, 1000));
	});
	fWindow->Lock();
	fView->SetViewColor(0, 0, 0);
	fView->AddChild(child);
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	// Columns 10 to 30 (29.5 lands on 30), rows 20 to 39.
	EXPECT_EQ(CountPixels(kWhitePixel, {10, 20, 30, 39}), 21 * 20);
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 99, 99}), 21 * 20);
}

// A view that asks to be drawn again has its area drawn again, by every view there (the parent
// beneath it included) and by no other; the pixels end as a whole frame would leave them.
TEST_F(ViewTest, AnInvalidatedViewIsDrawnAgainWithWhatLiesUnderItAndNothingElse)
{
	int shade = 0;
	// The parent draws a diagonal through where both children are, in a shade that changes
	// from frame to frame, so a stale pixel shows.
	Show(120, 60, BRect(0, 0, 119, 59), [&shade](BView* view) {
		view->SetHighColor(make_color(uint8(shade), 0, 0));
		view->StrokeLine(BPoint(0, 0), BPoint(119, 59));
	});
	auto* left = new ScriptedView(BRect(10.5f, 10, 39.5f, 49), "Left", [](BView* view) {
		view->SetHighColor(kWhite);
		view->StrokeRect(view->Bounds());
	});
	auto* right = new ScriptedView(BRect(70, 10, 99, 49), "Right");
	fWindow->Lock();
	fView->AddChild(left);
	fView->AddChild(right);
	// With a transparent view colour the left view is not cleared before it draws, so the parent's
	// diagonal stays visible through it. The right view keeps its own colour and hides the
	// diagonal.
	left->SetViewColor(B_TRANSPARENT_COLOR);
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	const int parentDraws = fView->fDraws, leftDraws = left->fDraws, rightDraws = right->fDraws;

	fWindow->Lock();
	// Set under the lock because the parent's drawing function reads it while the window draws.
	shade = 200;
	left->Invalidate();
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(fView->fDraws, parentDraws + 1);
	EXPECT_EQ(left->fDraws, leftDraws + 1);
	EXPECT_EQ(right->fDraws, rightDraws);
	// The diagonal in the new shade inside the left view's columns 11 to 40, the old outside.
	const kit::Surface screen = fRunner->Display().Screenshot();
	for (int32 x = 0; x < 120; x++) {
		// Applies the pixel rule to the diagonal from (0, 0) to (119, 59). Column 60 gives 29.75,
		// which lands on row 30.
		const int32 y = int32(std::floor(x * 59.0 / 119 + 0.5));
		SCOPED_TRACE("column " + std::to_string(x));
		const bool inLeft = x >= 11 && x <= 40 && y >= 10 && y <= 49;
		const bool inRight = x >= 70 && x <= 99 && y >= 10 && y <= 49;
		if (inRight)
			continue;  // the right view's own colour covers it
		if (x == 11 || x == 40 || y == 10 || y == 49) {
			if (inLeft)
				continue;  // the left view's outline
		}
		// Shade 200 is 0xc8 in the red byte. Outside the left view the pixels keep shade 0,
		// although the parent's function ran again with 200.
		EXPECT_EQ(screen.At(x, y), inLeft ? 0xffc80000u : 0xff000000u);
	}

	// A rectangle of the view's own coordinates: only that part is drawn again.
	fWindow->Lock();
	shade = 100;
	// Columns 0 to 5 stop short of the left view, which starts at column 11, so its draw count
	// must not change.
	fView->Invalidate(BRect(0, 0, 5, 59));
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	EXPECT_EQ(left->fDraws, leftDraws + 1);
	const kit::Surface after = fRunner->Display().Screenshot();
	EXPECT_EQ(after.At(0, 0), 0xff640000u);
	EXPECT_EQ(after.At(5, 2), 0xff640000u);
	// The parent strokes its whole diagonal again in shade 100, but this point is outside the
	// invalidated part and must keep shade 0.
	EXPECT_EQ(after.At(60, 30), 0xff000000u);
}

TEST_F(ViewTest, BadCoordinatesDrawNothingOutsideTheViewAndAreStillLogged)
{
	constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
	constexpr float kInf = std::numeric_limits<float>::infinity();
	Show(100, 100, BRect(0, 0, 99, 99), nullptr);
	auto* child = new ScriptedView(BRect(20, 20, 39, 39), "Bad", [=](BView* view) {
		view->SetHighColor(kWhite);
		view->SetPenSize(0);
		view->FillRect(BRect(kNaN, 0, 10, 10));
		// Left is greater than right and top greater than bottom, so the rectangle is inverted.
		view->FillRect(BRect(30, 30, 10, 10));
		view->StrokeRect(BRect(-kInf, -kInf, kInf, kInf));
		view->StrokeEllipse(BRect(-1e30f, -1e30f, 1e30f, 1e30f));
		view->StrokeEllipse(BRect(5, 5, 5, 5));
		view->SetPenSize(-3);
		view->StrokeLine(BPoint(kNaN, kNaN), BPoint(3, 4));
		view->StrokeLine(BPoint(-1e30f, 5), BPoint(1e30f, 7));
		view->StrokeLine(BPoint(0, 0), BPoint(kInf, 19));
		view->SetPenSize(kNaN);
		view->StrokeEllipse(BRect(0, 0, 19, 19));
		view->MovePenTo(kInf, kNaN);
		// The first two bytes cannot occur in valid UTF-8.
		view->DrawString("\xff\xfe broken text");
	});
	// Logging starts before the child is attached, so that its first draw is recorded.
	fRunner->Display().StartLog();
	fWindow->Lock();
	fView->SetViewColor(0, 0, 0);
	fView->AddChild(child);
	fWindow->Unlock();
	ASSERT_TRUE(fRunner->WaitForIdle());
	fRunner->Display().StopLog();

	// These four areas together surround the child's frame, columns and rows 20 to 39. What
	// appears inside the frame is left unchecked.
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 99, 19}), 0);
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 40, 99, 99}), 0);
	EXPECT_EQ(CountPixels(kWhitePixel, {0, 0, 19, 99}), 0);
	EXPECT_EQ(CountPixels(kWhitePixel, {40, 0, 99, 99}), 0);
	const std::vector<std::string> log = fRunner->Display().TakeLog();
	const auto has = [&](const std::string& line) {
		return std::find(log.begin(), log.end(), line) != log.end();
	};
	// The log keeps the arguments as they were passed, even for a call that cannot paint. JSON has
	// no number for NaN or infinity, so these appear as strings.
	EXPECT_TRUE(has(R"({"op":"FillRect","view":"Bad","args":["NaN",0,10,10],"pattern":"B_SOLID_HIGH"})"));
	EXPECT_TRUE(has(R"({"op":"FillRect","view":"Bad","args":[30,30,10,10],"pattern":"B_SOLID_HIGH"})"));
	EXPECT_TRUE(has(R"({"op":"StrokeRect","view":"Bad","args":["-Infinity","-Infinity","Infinity","Infinity"],"pattern":"B_SOLID_HIGH"})"));
	EXPECT_TRUE(has(R"({"op":"SetPenSize","view":"Bad","args":[-3]})"));
	EXPECT_TRUE(has(R"({"op":"MovePenTo","view":"Bad","args":["Infinity","NaN"]})"));
}

TEST(DrawingLogTest, NumbersAreTheShortestDecimalOfTheFloat)
{
	struct Case {
		float value;
		const char* text;
	};
	// The text needs only enough digits to read back as the same float: 1099.0833740234375
	// shortens to 1099.0834.
	constexpr Case kCases[] = {
		{99.916664f, "99.916664"}, {1199, "1199"}, {-0.5f, "-0.5"}, {float(1199.0 / 12), "99.916664"},
		{float(1099.0833740234375), "1099.0834"}, {0, "0"}, {803.33331298828125f, "803.3333"},
	};
	for (const Case& c : kCases)
		EXPECT_EQ(kit::DrawingLog::FormatFloat(c.value), c.text);
	EXPECT_EQ(kit::DrawingLog::QuoteJson("a\"b\\\n\x01"), "\"a\\\"b\\\\\\n\\u0001\"");
}

TEST_F(ViewTest, ScreenReportsTheCurrentModeFromAnyThread)
{
	Show(64, 48, BRect(0, 0, 63, 47), nullptr);
	BScreen screen(B_MAIN_SCREEN_ID);
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 63, 47));
	EXPECT_EQ(screen.ColorSpace(), B_RGB32);
	fRunner->Display().SetMode(1024, 768, B_RGB16);
	// The same BScreen object reports the new mode, so it must not hold on to what it saw when it
	// was constructed.
	EXPECT_EQ(screen.Frame(), BRect(0, 0, 1023, 767));
	EXPECT_EQ(screen.ColorSpace(), B_RGB16);
	EXPECT_EQ(fWindow->Bounds(), BRect(0, 0, 63, 47)) << "the window keeps its frame";
}

}  // namespace
