// SPDX-License-Identifier: MIT
#include "Painter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>

#include <CairoBackend.h>

namespace kit {

namespace {

constexpr double kFarOutside = 1099511627776.0;  // 2^40: beyond any surface, safe in int64

bool IsSolid(const pattern& fill, bool* high)
{
	if (fill == B_SOLID_HIGH) {
		*high = true;
		return true;
	}
	if (fill == B_SOLID_LOW) {
		*high = false;
		return true;
	}
	return false;
}

// A pen narrower than one pixel, or not a number, still draws one pixel wide.
double HalfPenExtent(double penSize)
{
	if (!(penSize > 1))
		return 0;
	return (std::min(penSize, kFarOutside) - 1) / 2;
}

// The painter on this thread that holds bitmaps' pixels back, to be read when it writes them.
thread_local Painter* tHoldingBitmaps = nullptr;

// How often, on any thread, a bitmap's pixels may have changed.
std::atomic<uint64> gBitmapChanges{0};

PixelRect BoundsOf(const SpanList& spans)
{
	PixelRect bounds{spans.front().left, spans.front().y, spans.front().right, spans.back().y};
	for (const PixelSpan& span : spans) {
		bounds.left = std::min(bounds.left, span.left);
		bounds.right = std::max(bounds.right, span.right);
	}
	return bounds;
}

}  // namespace

bool PixelOf(double coordinate, int64* pixel)
{
	if (std::isnan(coordinate))
		return false;
	const double clamped = std::clamp(coordinate, -kFarOutside, kFarOutside);
	*pixel = static_cast<int64>(std::floor(clamped + 0.5));
	return true;
}

PixelRect PixelsOf(double left, double top, double right, double bottom)
{
	int64 l, t, r, b;
	if (!PixelOf(left, &l) || !PixelOf(top, &t) || !PixelOf(right, &r) || !PixelOf(bottom, &b))
		return PixelRect{};
	auto clamp32 = [](int64 value) {
		return static_cast<int32>(std::clamp<int64>(value, INT32_MIN / 2, INT32_MAX / 2));
	};
	return PixelRect{clamp32(l), clamp32(t), clamp32(r), clamp32(b)};
}

Painter::Painter(Surface& surface)
	: fSurface(surface),
	  fClip(surface.Bounds())
{
}

Painter::~Painter()
{
	if (tHoldingBitmaps == this)
		tHoldingBitmaps = nullptr;
}

// In the middle of a frame: what follows is drawn over the pixels written here.
void WriteHeldBitmaps()
{
	gBitmapChanges++;
	if (tHoldingBitmaps != nullptr)
		tHoldingBitmaps->WritePending();
}

uint32 Painter::PixelValue(rgb_color color)
{
	return 0xff000000u | (uint32(color.red) << 16) | (uint32(color.green) << 8) | color.blue;
}

void Painter::SetClip(const PixelRect& clip)
{
	fClip = clip.Intersect(fSurface.Bounds());
}

void Painter::SetOrigin(double x, double y)
{
	fOriginX = x;
	fOriginY = y;
}

void Painter::Fill(const PixelRect& area, rgb_color color)
{
	FillPixels(area, Paint{color, color, B_SOLID_HIGH});
}

void Painter::Finish()
{
	if (HoldsWholeFrame())
		WriteWholeFrame();
	else
		WritePending();
	fWroteThisFrame = false;
}

// The window system shows the frame; the surface catches up when it is needed, if ever: the next
// frame may be the one it holds.
void Painter::FinishUnwritten()
{
	if (!HoldsWholeFrame() || fPending.HasBitmaps()) {
		Finish();
		return;
	}
	if (SurfaceHolds(fPending)) {
		fUnwritten.Forget();
		fPending.Forget();
	} else {
		std::swap(fUnwritten, fPending);
		fPending.Forget();
	}
	fWroteThisFrame = false;
}

void Painter::WriteUnwritten()
{
	if (fUnwritten.IsEmpty())
		return;
	NoteWritten(fUnwritten);
	fUnwritten.WriteInto(fSurface);
}

const PendingFills* Painter::HeldFrame() const
{
	return fWroteThisFrame ? nullptr : &fPending;
}

bool Painter::HoldsWholeFrame() const
{
	return !fWroteThisFrame && fPending.Covers(fSurface.Bounds());
}

// Nothing of what the surface held shows through such a frame. Where the surface holds it but
// for parts drawn over since, as a button pressed on a page that comes back, only those parts
// are written again.
void Painter::WriteWholeFrame()
{
	fUnwritten.Forget();
	if (!SurfaceHeld(fPending)) {
		NoteWritten(fPending);
		fPending.WriteInto(fSurface);
	} else if (!fWrittenOver.IsEmpty()) {
		fPending.ClipTo(fWrittenOver);
		fPending.WriteInto(fSurface);
		fWrittenOver = PixelRect{};
	}
	fPending.Forget();
	LetBitmapsGo();
}

bool Painter::SurfaceHolds(const PendingFills& frame) const
{
	return fWrittenOver.IsEmpty() && SurfaceHeld(frame);
}

bool Painter::SurfaceHeld(const PendingFills& frame) const
{
	return fWrittenKnown && fWrittenRefills == fSurface.pixels.Refills()
		&& (!frame.HasBitmaps() || fWrittenBitmapChanges == gBitmapChanges.load())
		&& frame.SameAs(fWritten);
}

// Before frame is written, and its bitmaps read.
void Painter::NoteWritten(const PendingFills& frame)
{
	fWrittenKnown = false;
	fWrittenBitmapChanges = gBitmapChanges.load();
	fWrittenRefills = fSurface.pixels.Refills();
	fWritten.CopyFrom(frame);
	fWrittenOver = PixelRect{};
	fWrittenKnown = true;
}

// What follows a write lands inside the clip: a pixel plotted, a pattern, cairo's drawing.
void Painter::NoteWrittenOver(const PendingFills& written, bool covers)
{
	if (covers)
		fWrittenKnown = false;
	else
		fWrittenOver = fWrittenOver.Union(written.Bounds()).Union(fClip);
}

// Everything that writes the surface before the frame's end comes through here first.
void Painter::WritePending()
{
	const bool covers = fPending.Covers(fSurface.Bounds());
	// The frame's first pixels land over the last frame's.
	if (!fWroteThisFrame) {
		if (covers)
			fUnwritten.Forget();
		else
			WriteUnwritten();
	}
	fWroteThisFrame = true;
	NoteWrittenOver(fPending, covers);
	fPending.WriteInto(fSurface);
	LetBitmapsGo();
}

void Painter::LetBitmapsGo()
{
	if (tHoldingBitmaps == this)
		tHoldingBitmaps = nullptr;
}

// Solid fills are kept back; the others, and everything that reads the surface, write them
// first.
void Painter::FillPixels(const PixelRect& area, const Paint& paint)
{
	const PixelRect target = area.Intersect(fClip);
	if (target.IsEmpty())
		return;
	bool high;
	if (IsSolid(paint.fill, &high)) {
		const uint32 value = PixelValue(high ? paint.high : paint.low);
		// A line plotted pixel by pixel would only crowd the queue.
		if (target.Width() == 1 && target.Height() == 1) {
			WritePending();
			fSurface.Row(target.top)[target.left] = value;
			return;
		}
		MakeRoom();
		fPending.Add(target, value);
		return;
	}
	// A pattern, too, writes every pixel of its area.
	fPending.DropCoveredBy(target);
	WritePending();
	const uint32 highValue = PixelValue(paint.high);
	const uint32 lowValue = PixelValue(paint.low);
	for (int32 y = target.top; y <= target.bottom; y++) {
		uint32* row = fSurface.Row(y);
		const uint8 bits = paint.fill.data[y & 7];
		for (int32 x = target.left; x <= target.right; x++)
			row[x] = (bits & (0x80 >> (x & 7))) != 0 ? highValue : lowValue;
	}
}

void Painter::ToSurface(double* x0, double* y0, double* x1, double* y1) const
{
	*x0 += fOriginX;
	*y0 += fOriginY;
	*x1 += fOriginX;
	*y1 += fOriginY;
}

void Painter::FillRect(double left, double top, double right, double bottom, const Paint& paint)
{
	ToSurface(&left, &top, &right, &bottom);
	FillSurfaceRect(left, top, right, bottom, paint);
}

void Painter::FillSurfaceRect(double left, double top, double right, double bottom,
	const Paint& paint)
{
	int64 l, t, r, b;
	if (!PixelOf(left, &l) || !PixelOf(top, &t) || !PixelOf(right, &r) || !PixelOf(bottom, &b))
		return;
	if (l > r || t > b)
		return;
	const PixelRect clip = fClip;
	if (r < clip.left || l > clip.right || b < clip.top || t > clip.bottom)
		return;
	FillPixels(PixelRect{int32(std::max<int64>(l, clip.left)), int32(std::max<int64>(t, clip.top)),
				   int32(std::min<int64>(r, clip.right)), int32(std::min<int64>(b, clip.bottom))},
		paint);
}

void Painter::StrokeRect(double left, double top, double right, double bottom, double penSize,
	const Paint& paint)
{
	ToSurface(&left, &top, &right, &bottom);
	StrokeSurfaceRect(left, top, right, bottom, penSize, paint);
}

void Painter::StrokeSurfaceRect(double left, double top, double right, double bottom,
	double penSize, const Paint& paint)
{
	if (!(left <= right && top <= bottom))
		return;
	const double h = HalfPenExtent(penSize);
	FillSurfaceRect(left - h, top - h, right + h, top + h, paint);
	FillSurfaceRect(left - h, bottom - h, right + h, bottom + h, paint);
	FillSurfaceRect(left - h, top - h, left + h, bottom + h, paint);
	FillSurfaceRect(right - h, top - h, right + h, bottom + h, paint);
}

void Painter::StrokeLine(double x0, double y0, double x1, double y1, double penSize,
	const Paint& paint)
{
	ToSurface(&x0, &y0, &x1, &y1);
	const double h = HalfPenExtent(penSize);
	if (x0 == x1 || y0 == y1) {
		FillSurfaceRect(std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h,
			std::max(y0, y1) + h, paint);
		return;
	}
	if (h == 0) {
		int64 px0, py0, px1, py1;
		if (PixelOf(x0, &px0) && PixelOf(y0, &py0) && PixelOf(x1, &px1) && PixelOf(y1, &py1))
			PlotLinePixels(px0, py0, px1, py1, paint);
		return;
	}
	Cairo().StrokeLine(x0, y0, x1, y1, penSize, paint, fClip);
}

// One pixel per column (or per row, for steep lines), from end pixel to end pixel inclusive;
// only the columns inside the clip are visited, so a huge line costs no more than a short one.
void Painter::PlotLinePixels(int64 x0, int64 y0, int64 x1, int64 y1, const Paint& paint)
{
	const bool steep = std::llabs(y1 - y0) > std::llabs(x1 - x0);
	if (steep) {
		std::swap(x0, y0);
		std::swap(x1, y1);
	}
	if (x0 > x1) {
		std::swap(x0, x1);
		std::swap(y0, y1);
	}
	const int64 lowLimit = steep ? fClip.top : fClip.left;
	const int64 highLimit = steep ? fClip.bottom : fClip.right;
	const double slope = x1 == x0 ? 0.0 : double(y1 - y0) / double(x1 - x0);
	for (int64 major = std::max(x0, lowLimit); major <= std::min(x1, highLimit); major++) {
		const int64 minor = y0 + static_cast<int64>(std::floor(double(major - x0) * slope + 0.5));
		const int64 x = steep ? minor : major;
		const int64 y = steep ? major : minor;
		if (x >= fClip.left && x <= fClip.right && y >= fClip.top && y <= fClip.bottom)
			FillPixels(PixelRect{int32(x), int32(y), int32(x), int32(y)}, paint);
	}
}

void Painter::StrokeEllipse(double left, double top, double right, double bottom, double penSize,
	const Paint& paint)
{
	ToSurface(&left, &top, &right, &bottom);
	if (!(left <= right && top <= bottom))
		return;
	if (right - left < 1 || bottom - top < 1) {
		StrokeSurfaceRect(left, top, right, bottom, penSize, paint);
		return;
	}
	DrawEllipse(left, top, right, bottom, std::max(penSize, 1.0), false, paint);
}

void Painter::FillEllipse(double left, double top, double right, double bottom, const Paint& paint)
{
	ToSurface(&left, &top, &right, &bottom);
	if (!(left <= right && top <= bottom))
		return;
	if (right - left < 1 || bottom - top < 1) {
		FillSurfaceRect(left, top, right, bottom, paint);
		return;
	}
	DrawEllipse(left, top, right, bottom, 0, true, paint);
}

// In one colour, an ellipse already met waits with the fills; any other is cairo's.
void Painter::DrawEllipse(double left, double top, double right, double bottom, double penSize,
	bool fill, const Paint& paint)
{
	bool high;
	if (IsSolid(paint.fill, &high)) {
		std::shared_ptr<const SpanList> spans =
			CairoBackend::EllipsePixels(left, top, right, bottom, penSize, fill, fClip);
		if (spans) {
			if (!spans->empty()) {
				MakeRoom();
				fPending.AddSpans(BoundsOf(*spans), spans, PixelValue(high ? paint.high : paint.low));
			}
			return;
		}
	}
	Cairo().Ellipse(left, top, right, bottom, penSize, fill, paint, fClip);
}

double Painter::DrawString(const char* text, double x, double y, const FontSpec& font,
	rgb_color color)
{
	if (text == nullptr || *text == '\0')
		return 0;
	const double advance = MeasureString(text, font);
	std::shared_ptr<const TextCoverage> coverage =
		Backend().TextAt(text, fOriginX + x, fOriginY + y, font, fClip);
	const PixelRect area =
		coverage ? coverage->Box().Intersect(fClip) : PixelRect{};
	if (!area.IsEmpty()) {
		MakeRoom();
		fPending.AddText(area, coverage, PixelValue(color));
	}
	return advance;
}

void Painter::DrawBitmap(const uint32* const* rows, int32 width, int32 height, double x, double y)
{
	int64 left, top;
	if (rows == nullptr || !PixelOf(fOriginX + x, &left) || !PixelOf(fOriginY + y, &top))
		return;
	const int64 fromX = std::max<int64>(left, fClip.left);
	const int64 toX = std::min<int64>(left + width - 1, fClip.right);
	const int64 fromY = std::max<int64>(top, fClip.top);
	const int64 toY = std::min<int64>(top + height - 1, fClip.bottom);
	if (fromX > toX || fromY > toY)
		return;
	MakeRoom();
	// One painter of a thread at a time holds bitmaps back.
	if (tHoldingBitmaps != this) {
		if (tHoldingBitmaps != nullptr)
			tHoldingBitmaps->WritePending();
		tHoldingBitmaps = this;
	}
	fPending.AddBlend(PixelRect{int32(fromX), int32(fromY), int32(toX), int32(toY)},
		rows + (fromY - top), int32(fromX - left));
}

void Painter::MakeRoom()
{
	if (fPending.IsFull())
		WritePending();
}

// What cairo draws lands over everything drawn before it.
CairoBackend& Painter::Cairo()
{
	WritePending();
	return Backend();
}

CairoBackend& Painter::Backend()
{
	// The pixels move when a display lends the surface its own memory, or takes it back.
	if (!fCairo || fCairoPixels != fSurface.pixels.data()) {
		fCairo.reset();
		fCairo = std::make_unique<CairoBackend>(fSurface);
		fCairoPixels = fSurface.pixels.data();
	}
	return *fCairo;
}

}  // namespace kit
