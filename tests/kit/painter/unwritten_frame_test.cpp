// SPDX-License-Identifier: MIT
// A frame that covers the surface and that the window system draws itself may wait unwritten,
// and a frame that the surface holds already is not written again; whenever the surface is read,
// or drawn in again, it must hold what writing every frame in turn would have left.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <Painter.h>

namespace {

using kit::Painter;
using kit::PixelRect;
using kit::Surface;

constexpr int32 kWidth = 64;
constexpr int32 kHeight = 48;
// Never drawn by a page: where it is still found, nothing was written over it.
constexpr uint32 kMarker = 0xff123456u;

using Frame = std::function<void(Painter&)>;

kit::Paint Solid(uint8 red, uint8 green, uint8 blue)
{
	const rgb_color color{red, green, blue, 255};
	return kit::Paint{color, color, B_SOLID_HIGH};
}

// A page as the program draws one: a clear over the whole surface, then columns and a ring.
Frame Page(uint8 red)
{
	return [red](Painter& painter) {
		painter.SetClip(PixelRect{0, 0, kWidth - 1, kHeight - 1});
		painter.FillRect(0, 0, kWidth - 1, kHeight - 1, Solid(red, 0, 0));
		for (int32 x = 4; x < kWidth; x += 8)
			painter.FillRect(x, 0, x, kHeight - 1, Solid(255, 255, 255));
		painter.StrokeEllipse(10, 10, 40, 30, 1, Solid(0, 255, 0));
	};
}

constexpr PixelRect kPart{5, 6, 20, 17};

// Part of the surface drawn again, as a button that changes.
void Part(Painter& painter)
{
	painter.SetClip(kPart);
	painter.FillRect(kPart.left, kPart.top, kPart.right, kPart.bottom, Solid(0, 0, 255));
}

// A bitmap's rows as the painter takes them, a pointer a row.
std::vector<const uint32*> RowsOf(const std::vector<uint32>& pixels, size_t width)
{
	std::vector<const uint32*> rows;
	for (size_t start = 0; start < pixels.size(); start += width)
		rows.push_back(pixels.data() + start);
	return rows;
}

// What each frame written in turn, on a surface of its own, leaves.
Surface Written(const std::vector<Frame>& frames)
{
	Surface surface;
	surface.Resize(kWidth, kHeight);
	for (const Frame& frame : frames) {
		Painter painter(surface);
		frame(painter);
		painter.Finish();
	}
	return surface;
}

// What the cases do between frames reaches in, through a reference to the fixture.
class UnwrittenFrameTest : public ::testing::Test {
public:
	UnwrittenFrameTest()
	{
		fSurface.Resize(kWidth, kHeight);
		fPainter = std::make_unique<Painter>(fSurface);
	}

	void Draw(const Frame& frame)
	{
		frame(*fPainter);
		fPainter->Finish();
	}

	void DrawUnwritten(const Frame& frame)
	{
		frame(*fPainter);
		fPainter->FinishUnwritten();
	}

	void ExpectPixels(const Surface& expected, const char* when)
	{
		EXPECT_TRUE(fSurface.pixels == expected.pixels) << when;
	}

	Surface fSurface;
	std::unique_ptr<Painter> fPainter;
};

// After one page written and the next left unwritten: the surface still holds the first, and
// whatever comes next finds the second under it.
TEST_F(UnwrittenFrameTest, AFrameLeftUnwrittenLandsBeforeAnythingReadsOrDrawsOverIt)
{
	struct Case {
		const char* next;
		std::function<void(UnwrittenFrameTest&)> act;
		std::vector<Frame> writtenInTurn;
	};
	const std::vector<Case> cases = {
		{"the surface read", [](UnwrittenFrameTest& t) { t.fPainter->WriteUnwritten(); },
			{Page(90)}},
		{"a part drawn", [](UnwrittenFrameTest& t) { t.Draw(Part); }, {Page(90), Part}},
		{"a part the window system draws", [](UnwrittenFrameTest& t) { t.DrawUnwritten(Part); },
			{Page(90), Part}},
		{"a pixel plotted",
			[](UnwrittenFrameTest& t) {
				t.Draw([](Painter& p) { p.FillRect(3, 3, 3, 3, Solid(0, 0, 255)); });
			},
			{Page(90), [](Painter& p) { p.FillRect(3, 3, 3, 3, Solid(0, 0, 255)); }}},
		{"another page unwritten, then the surface read",
			[](UnwrittenFrameTest& t) {
				t.DrawUnwritten(Page(150));
				t.fPainter->WriteUnwritten();
			},
			{Page(150)}},
		{"the first page again", [](UnwrittenFrameTest& t) { t.Draw(Page(30)); }, {Page(30)}},
		{"a page written", [](UnwrittenFrameTest& t) { t.Draw(Page(150)); }, {Page(150)}},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.next);
		fSurface.Resize(kWidth, kHeight);
		Draw(Page(30));
		DrawUnwritten(Page(90));
		ExpectPixels(Written({Page(30)}), "with the second page unwritten");
		c.act(*this);
		ExpectPixels(Written(c.writtenInTurn), "after it");
	}
}

TEST_F(UnwrittenFrameTest, AFrameThatDoesNotCoverTheSurfaceIsWrittenAtOnce)
{
	Draw(Page(30));
	DrawUnwritten(Part);
	ExpectPixels(Written({Page(30), Part}), "a part");
}

// The surface holds the page drawn last, with a page the window system drew between or not: the
// page is not written again, so the marker stays.
TEST_F(UnwrittenFrameTest, APageTheSurfaceHoldsAlreadyIsNotWrittenAgain)
{
	for (const bool pageBetween : {false, true}) {
		SCOPED_TRACE(pageBetween ? "a page between" : "nothing between");
		fSurface.Resize(kWidth, kHeight);
		Draw(Page(30));
		fSurface.Row(0)[0] = kMarker;
		if (pageBetween)
			DrawUnwritten(Page(90));
		Draw(Page(30));
		EXPECT_EQ(fSurface.At(0, 0), kMarker);
		fSurface.Row(0)[0] = Written({Page(30)}).At(0, 0);
		ExpectPixels(Written({Page(30)}), "the page");
	}
}

// A page drawn again with a bitmap on it; whatever may have changed its pixels since, or the
// surface's, has the page written again.
TEST_F(UnwrittenFrameTest, APageIsWrittenAgainOnceItsPixelsMayHaveChanged)
{
	std::vector<uint32> bitmap(6 * 4, 0xff00ffffu);
	const std::vector<const uint32*> rows = RowsOf(bitmap, 6);
	const Frame withBitmap = [&](Painter& painter) {
		Page(30)(painter);
		painter.DrawBitmap(rows.data(), 6, 4, 30, 20);
	};
	struct Case {
		const char* between;
		std::function<void(UnwrittenFrameTest&)> act;
	};
	const std::vector<Case> cases = {
		{"the bitmap's pixels changed",
			[&](UnwrittenFrameTest&) {
				kit::WriteHeldBitmaps();
				bitmap.assign(bitmap.size(), 0x80ff0000u);
			}},
		{"the surface filled anew", [](UnwrittenFrameTest& t) { t.fSurface.Resize(kWidth, kHeight); }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.between);
		bitmap.assign(bitmap.size(), 0xff00ffffu);
		Draw(withBitmap);
		c.act(*this);
		fSurface.Row(0)[0] = kMarker;
		Draw(withBitmap);
		ExpectPixels(Written({withBitmap}), "drawn again");
	}
}

// A page with a picture, a ring and a text across the part drawn over it, as the card with a
// button pressed: when the page comes back, only that part is written again, the picture's,
// ring's and text's pixels cut to it exactly.
TEST_F(UnwrittenFrameTest, APartDrawnOverAPageIsAllThatIsWrittenWhenThePageComesBack)
{
	std::vector<uint32> bitmap(6 * 4);
	for (size_t pixel = 0; pixel < bitmap.size(); pixel++)
		bitmap[pixel] = 0xff000000u | uint32(pixel * 0x0a0b0c);
	const std::vector<const uint32*> rows = RowsOf(bitmap, 6);
	const Frame page = [&](Painter& painter) {
		Page(30)(painter);
		painter.DrawBitmap(rows.data(), 6, 4, 2, 4);
		painter.DrawString("Wg", 14, 16, kit::FontSpec{"DejaVu Sans", "Book", 12},
			rgb_color{255, 255, 0, 255});
	};
	for (const bool pageBetween : {false, true}) {
		SCOPED_TRACE(pageBetween ? "a page the window system drew between" : "nothing between");
		fSurface.Resize(kWidth, kHeight);
		Draw(page);
		Draw(Part);
		if (pageBetween)
			DrawUnwritten(Page(90));
		// Outside the part the surface holds the page: marked, it must stay so.
		for (int32 y = 0; y < kHeight; y++) {
			for (int32 x = 0; x < kWidth; x++) {
				if (!kPart.Contains(PixelRect{x, y, x, y}))
					fSurface.Row(y)[x] = kMarker;
			}
		}
		Draw(page);
		const Surface written = Written({page});
		int32 amiss = 0;
		for (int32 y = 0; y < kHeight; y++) {
			for (int32 x = 0; x < kWidth; x++) {
				const bool inside = kPart.Contains(PixelRect{x, y, x, y});
				amiss += fSurface.At(x, y) != (inside ? written.At(x, y) : kMarker);
			}
		}
		EXPECT_EQ(amiss, 0);
	}
}

}  // namespace
