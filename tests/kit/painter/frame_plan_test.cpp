// SPDX-License-Identifier: MIT
// A frame laid out for a window system to draw gives, drawn piece by piece and then shape by
// shape, exactly the pixels that writing the held-back frame gives, and leaves alone every pixel
// the frame does not touch; a frame with anything it cannot say is not laid out at all.

#include <FramePlan.h>
#include <Painter.h>
#include <PendingFills.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using kit::FramePlan;
using kit::PendingFills;
using kit::PixelRect;
using kit::PixelSpan;
using kit::SpanList;
using kit::Surface;

constexpr int32 kWidth = 64;
constexpr int32 kHeight = 48;
constexpr uint32 kBefore = 0xff123456u;  // what the surface holds before the frame
constexpr uint32 kBlack = 0xff000000u;
constexpr uint32 kWhite = 0xffffffffu;
constexpr uint32 kGreen = 0xff00ff00u;
constexpr uint32 kOrange = 0xffff8000u;

const PixelRect kWhole{0, 0, kWidth - 1, kHeight - 1};

Surface SurfaceBefore()
{
	Surface surface;
	surface.Resize(kWidth, kHeight);
	std::fill(surface.pixels.begin(), surface.pixels.end(), kBefore);
	return surface;
}

// As a window system would draw the plan: every piece, then the shapes in their order.
void DrawPlan(const FramePlan& plan, Surface& surface)
{
	for (const FramePlan::Piece& piece : plan.Pieces()) {
		for (int32 y = piece.area.top; y <= piece.area.bottom; y++) {
			for (int32 x = piece.area.left; x <= piece.area.right; x++) {
				surface.Row(y)[x] = piece.pattern == FramePlan::kNoPattern
					? piece.value
					: plan.Pattern(piece.pattern)[x - piece.area.left];
			}
		}
	}
	for (const FramePlan::Shape& shape : plan.Shapes()) {
		for (const PixelSpan& span : *shape.spans) {
			for (int32 x = span.left; x <= span.right; x++)
				surface.Row(span.y)[x] = shape.value;
		}
	}
}

void AddSpans(PendingFills& fills, SpanList spans, uint32 value)
{
	PixelRect bounds{spans.front().left, spans.front().y, spans.front().right, spans.front().y};
	for (const PixelSpan& span : spans)
		bounds = bounds.Union(PixelRect{span.left, span.y, span.right, span.y});
	fills.AddSpans(bounds, std::make_shared<const SpanList>(std::move(spans)), value);
}

// A ring's outline, roughly: a span on each side of every row, wide at the top and bottom.
SpanList Ring(int32 left, int32 top, int32 size)
{
	SpanList spans;
	spans.push_back(PixelSpan{top, left + size / 4, left + size - size / 4});
	for (int32 y = top + 1; y < top + size; y++) {
		spans.push_back(PixelSpan{y, left, left});
		spans.push_back(PixelSpan{y, left + size, left + size});
	}
	spans.push_back(PixelSpan{top + size, left + size / 4, left + size - size / 4});
	return spans;
}

void VerticalLines(PendingFills& fills, int32 step, uint32 value)
{
	for (int32 x = 0; x < kWidth; x += step)
		fills.Add(PixelRect{x, 0, x, kHeight - 1}, value);
}

void HorizontalLines(PendingFills& fills, int32 step, uint32 value)
{
	for (int32 y = 0; y < kHeight; y += step)
		fills.Add(PixelRect{0, y, kWidth - 1, y}, value);
}

struct Frame {
	std::string name;
	std::function<void(PendingFills&)> draw;
};

const std::vector<Frame>& Frames()
{
	static const std::vector<Frame> frames = {
		{"field over its view's clear",
			[](PendingFills& f) {
				f.Add(kWhole, kBlack);
				f.Add(kWhole, 0xff818181u);
			}},
		{"grating of one-pixel columns",
			[](PendingFills& f) {
				f.Add(kWhole, kBlack);
				VerticalLines(f, 2, kWhite);
			}},
		{"grating of one-pixel rows",
			[](PendingFills& f) {
				f.Add(kWhole, kBlack);
				HorizontalLines(f, 2, kWhite);
			}},
		{"grid with rings of two colours over it",
			[](PendingFills& f) {
				f.Add(kWhole, kBlack);
				f.Add(PixelRect{0, 0, kWidth - 1, 0}, kWhite);
				f.Add(PixelRect{0, kHeight - 1, kWidth - 1, kHeight - 1}, kWhite);
				VerticalLines(f, 10, kWhite);
				HorizontalLines(f, 10, kWhite);
				AddSpans(f, Ring(5, 5, 30), kOrange);
				AddSpans(f, Ring(20, 10, 30), kGreen);
			}},
		{"fills with untouched columns between them",
			[](PendingFills& f) {
				f.Add(PixelRect{2, 3, 10, 20}, kWhite);
				f.Add(PixelRect{20, 3, 30, 20}, kGreen);
				f.Add(PixelRect{25, 10, 40, 30}, kOrange);
				f.Add(PixelRect{5, 25, 5, 40}, kWhite);
			}},
		{"fills laid over each other in turn",
			[](PendingFills& f) {
				f.Add(PixelRect{0, 0, 40, 30}, kGreen);
				f.Add(PixelRect{10, 5, 50, 20}, kOrange);
				f.Add(PixelRect{5, 8, 12, 45}, kWhite);
				f.Add(PixelRect{0, 0, 40, 30}, kBlack);
				f.Add(PixelRect{30, 2, 63, 3}, kGreen);
			}},
		{"a frame in part of the window, a shape alone beside it",
			[](PendingFills& f) {
				f.Add(PixelRect{30, 20, 45, 31}, kBlack);
				f.Add(PixelRect{32, 22, 43, 22}, kWhite);
				AddSpans(f, Ring(50, 5, 8), kOrange);
			}},
	};
	return frames;
}

TEST(FramePlanTest, DrawnByPiecesAndShapesGivesThePixelsTheFrameWrites)
{
	for (const Frame& frame : Frames()) {
		SCOPED_TRACE(frame.name);
		PendingFills held, written;
		frame.draw(held);
		frame.draw(written);
		FramePlan plan;
		ASSERT_TRUE(plan.LayOut(held));
		Surface planned = SurfaceBefore();
		DrawPlan(plan, planned);
		Surface expected = SurfaceBefore();
		written.WriteInto(expected);
		int32 differing = 0;
		for (size_t at = 0; at < expected.pixels.size(); at++)
			differing += planned.pixels[at] != expected.pixels[at];
		EXPECT_EQ(differing, 0);
		// No two pieces share a pixel, so they may be drawn in any order.
		int64 covered = 0;
		PixelRect bounds;
		for (const FramePlan::Piece& piece : plan.Pieces()) {
			covered += int64(piece.area.Width()) * piece.area.Height();
			for (const FramePlan::Piece& other : plan.Pieces()) {
				if (&other != &piece) {
					EXPECT_TRUE(piece.area.Intersect(other.area).IsEmpty());
				}
			}
			bounds = bounds.Union(piece.area);
		}
		EXPECT_LE(covered, int64(bounds.Width()) * bounds.Height());
	}
}

TEST(FramePlanTest, RowsThatEndAlikeAreOnePieceAndSharePatterns)
{
	// A field: one piece, its clear hidden.
	PendingFills field;
	Frames()[0].draw(field);
	FramePlan plan;
	ASSERT_TRUE(plan.LayOut(field));
	ASSERT_EQ(plan.Pieces().size(), 1u);
	EXPECT_EQ(plan.Pieces()[0].area, kWhole);
	EXPECT_EQ(plan.Pieces()[0].value, 0xff818181u);
	EXPECT_EQ(plan.CountPatterns(), 0);

	// A grating of columns: one piece, a row of white and black pixels repeated down the screen.
	PendingFills columns;
	Frames()[1].draw(columns);
	ASSERT_TRUE(plan.LayOut(columns));
	ASSERT_EQ(plan.Pieces().size(), 1u);
	EXPECT_EQ(plan.Pieces()[0].area, kWhole);
	ASSERT_EQ(plan.CountPatterns(), 1);
	EXPECT_EQ(plan.Pattern(0)[0], kWhite);
	EXPECT_EQ(plan.Pattern(0)[1], kBlack);
	EXPECT_EQ(plan.Pattern(0)[kWidth - 1], kBlack);

	// A grid: the rows between its horizontal lines share one pattern, the lines are one colour.
	PendingFills grid;
	grid.Add(kWhole, kBlack);
	VerticalLines(grid, 10, kWhite);
	HorizontalLines(grid, 10, kWhite);
	ASSERT_TRUE(plan.LayOut(grid));
	EXPECT_EQ(plan.CountPatterns(), 1);
	EXPECT_EQ(plan.Pieces().size(), 10u);  // five lines and five runs of rows between them
}

TEST(FramePlanTest, FramesWithWhatAWindowSystemCannotDrawAreNotLaidOut)
{
	const uint32 pixel = 0x80ff0000u;
	const uint32* rows[] = {&pixel, &pixel};
	struct Case {
		std::string name;
		std::function<void(PendingFills&)> draw;
	};
	const Case cases[] = {
		{"nothing", [](PendingFills&) {}},
		{"a bitmap over a fill",
			[&](PendingFills& f) {
				f.Add(kWhole, kBlack);
				f.AddBlend(PixelRect{3, 3, 3, 4}, rows, 0);
			}},
		{"a fill over a shape",
			[](PendingFills& f) {
				f.Add(kWhole, kBlack);
				AddSpans(f, Ring(5, 5, 10), kOrange);
				f.Add(PixelRect{0, 0, 3, 3}, kWhite);
			}},
		{"a colour that is not opaque", [](PendingFills& f) { f.Add(kWhole, 0x80ffffffu); }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		PendingFills fills;
		c.draw(fills);
		FramePlan plan;
		EXPECT_FALSE(plan.LayOut(fills));
	}
}

// What the painter holds back is a whole frame only while nothing of it has been written: a
// plan made from it then has all of the frame's pixels.
TEST(FramePlanTest, APainterHoldsAFrameOnlyWhileNoneOfItIsWritten)
{
	const kit::Paint white{{255, 255, 255, 255}, {0, 0, 0, 255}, B_SOLID_HIGH};
	struct Case {
		std::string name;
		std::function<void(kit::Painter&)> draw;
		bool held;
	};
	const Case cases[] = {
		{"fills, lines and a circle",
			[&](kit::Painter& p) {
				p.Fill(kWhole, {0, 0, 0, 255});
				p.StrokeLine(10, 0, 10, kHeight - 1, 1, white);
				p.FillRect(2, 3, 20, 4, white);
				p.StrokeEllipse(5, 5, 40, 40, 1, white);
			},
			true},
		{"a single pixel among fills, written at once",
			[&](kit::Painter& p) {
				p.Fill(kWhole, {0, 0, 0, 255});
				p.FillRect(7, 7, 7, 7, white);
			},
			false},
		{"a slanted line, which cairo draws",
			[&](kit::Painter& p) {
				p.Fill(kWhole, {0, 0, 0, 255});
				p.StrokeLine(0, 0, 30, 20, 1, white);
			},
			false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		Surface planned = SurfaceBefore();
		Surface painted = SurfaceBefore();
		kit::Painter painter(painted);
		c.draw(painter);
		const PendingFills* held = painter.HeldFrame();
		ASSERT_EQ(held != nullptr, c.held);
		if (held != nullptr) {
			FramePlan plan;
			ASSERT_TRUE(plan.LayOut(*held));
			DrawPlan(plan, planned);
		}
		painter.Finish();
		if (held != nullptr) {
			EXPECT_TRUE(planned.pixels == painted.pixels);
		}
		// A new frame starts held again.
		c.draw(painter);
		EXPECT_EQ(painter.HeldFrame() != nullptr, c.held);
		painter.Finish();
	}
}

}  // namespace
