// SPDX-License-Identifier: MIT
#include "SdlX11FrameAhead.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <limits>

#include <SdlX11Pixels.h>

namespace kit {

namespace {

// An X rectangle's corner is 16 bits, signed.
constexpr int32 kLargestCoordinate = std::numeric_limits<short>::max();

XRectangle RectangleOf(const PixelRect& area)
{
	return XRectangle{short(area.left), short(area.top), (unsigned short)(area.Width()),
		(unsigned short)(area.Height())};
}

unsigned long PixelOf(uint32 value)
{
	return value & 0x00ffffffu;
}

}  // namespace

// Kept from frame to frame, so that a frame allocates little.
struct SdlX11FrameAhead::Requests {
	// The pieces of each colour, sent in one request a colour.
	std::vector<std::pair<uint32, std::vector<XRectangle>>> byColour;
	std::vector<XRectangle> rectangles;
	std::vector<XPoint> points;
};

SdlX11FrameAhead::SdlX11FrameAhead(const X11ScreenWindow& window)
	: fX(window),
	  fRequests(std::make_unique<Requests>())
{
}

SdlX11FrameAhead::~SdlX11FrameAhead() = default;

bool SdlX11FrameAhead::Reaches(const FramePlan& plan)
{
	const PixelRect reach{0, 0, kLargestCoordinate, kLargestCoordinate};
	for (const FramePlan::Piece& piece : plan.Pieces()) {
		if (!reach.Contains(piece.area))
			return false;
	}
	for (const FramePlan::Shape& shape : plan.Shapes()) {
		for (const PixelSpan& span : *shape.spans) {
			if (!reach.Contains(PixelRect{span.left, span.y, span.right, span.y}))
				return false;
		}
	}
	return true;
}

void SdlX11FrameAhead::Send(const FramePlan& plan)
{
	SendPieces(plan);
	SendPatterns(plan);
	SendShapes(plan);
	XFlush(fX.display);
}

// The pieces share no pixel, so those of one colour go together, whatever their order.
void SdlX11FrameAhead::SendPieces(const FramePlan& plan)
{
	auto& byColour = fRequests->byColour;
	byColour.clear();
	for (const FramePlan::Piece& piece : plan.Pieces()) {
		if (piece.pattern != FramePlan::kNoPattern)
			continue;
		auto group = std::find_if(byColour.begin(), byColour.end(),
			[&](const auto& entry) { return entry.first == piece.value; });
		if (group == byColour.end())
			group = byColour.insert(byColour.end(), {piece.value, {}});
		group->second.push_back(RectangleOf(piece.area));
	}
	for (auto& [value, rectangles] : byColour) {
		XSetForeground(fX.display, fX.gc, PixelOf(value));
		XFillRectangles(fX.display, fX.window, fX.gc, rectangles.data(), int(rectangles.size()));
	}
}

// A pattern goes once, as a tile one row high, and the server repeats it down each piece.
void SdlX11FrameAhead::SendPatterns(const FramePlan& plan)
{
	for (int32 pattern = 0; pattern < plan.CountPatterns(); pattern++) {
		const int32 width = plan.PatternWidth(pattern);
		XImage row;
		if (!fX.BorrowPixels(&row, plan.Pattern(pattern), width, 1))
			continue;
		const Pixmap tile = XCreatePixmap(fX.display, fX.window, unsigned(width), 1,
			unsigned(fX.depth));
		XPutImage(fX.display, tile, fX.gc, &row, 0, 0, 0, 0, unsigned(width), 1);
		XSetTile(fX.display, fX.gc, tile);
		XSetFillStyle(fX.display, fX.gc, FillTiled);
		for (const FramePlan::Piece& piece : plan.Pieces()) {
			if (piece.pattern != pattern)
				continue;
			XSetTSOrigin(fX.display, fX.gc, piece.area.left, piece.area.top);
			XFillRectangle(fX.display, fX.window, fX.gc, piece.area.left, piece.area.top,
				unsigned(piece.area.Width()), unsigned(piece.area.Height()));
		}
		XSetFillStyle(fX.display, fX.gc, FillSolid);
		// The server keeps the tile while the GC holds it.
		XFreePixmap(fX.display, tile);
	}
}

// Over the pieces, one after another as drawn. An outline is mostly single pixels, which the
// server draws as points in about a third of the time it takes for rectangles.
void SdlX11FrameAhead::SendShapes(const FramePlan& plan)
{
	auto& rectangles = fRequests->rectangles;
	auto& points = fRequests->points;
	for (const FramePlan::Shape& shape : plan.Shapes()) {
		rectangles.clear();
		points.clear();
		for (const PixelSpan& span : *shape.spans) {
			if (span.left == span.right)
				points.push_back(XPoint{short(span.left), short(span.y)});
			else
				rectangles.push_back(RectangleOf(PixelRect{span.left, span.y, span.right, span.y}));
		}
		XSetForeground(fX.display, fX.gc, PixelOf(shape.value));
		if (!points.empty()) {
			XDrawPoints(fX.display, fX.window, fX.gc, points.data(), int(points.size()),
				CoordModeOrigin);
		}
		if (!rectangles.empty()) {
			XFillRectangles(fX.display, fX.window, fX.gc, rectangles.data(),
				int(rectangles.size()));
		}
	}
}

void SdlX11FrameAhead::Finish()
{
	XSync(fX.display, False);
}

}  // namespace kit
