// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include <GraphicsDefs.h>
#include <PendingFills.h>
#include <Surface.h>

namespace kit {

class CairoBackend;

struct FontSpec {
	std::string family;
	std::string style;
	float size = 10;
};

struct Paint {
	rgb_color high;
	rgb_color low;
	pattern fill;
};

// Rasterises into a surface, clipped. Shapes, text and bitmaps are placed in coordinates whose
// (0, 0) is the origin, a point of the surface; a coordinate c then names the centre of pixel
// floor(origin + c + 0.5). Shapes are aliased, text is anti-aliased. What is drawn may be kept
// back and written later, all together, each pixel ending as if every call had been written at
// once; Finish writes it, and must come before anyone else reads the surface.
class Painter {
public:
	explicit Painter(Surface& surface);
	~Painter();

	Painter(const Painter&) = delete;
	Painter& operator=(const Painter&) = delete;

	friend void WriteHeldBitmaps();

	// The clip, in the surface's pixels.
	void SetClip(const PixelRect& clip);
	const PixelRect& Clip() const { return fClip; }
	void SetOrigin(double x, double y);
	// Whose origin and clip are set: a tag for the caller, never looked through.
	void SetOwner(const void* owner) { fOwner = owner; }
	const void* Owner() const { return fOwner; }

	// Fills the surface's pixels in area (not moved by the origin).
	void Fill(const PixelRect& area, rgb_color color);
	// Ends the frame: what it holds back is written, unless the surface holds that very frame
	// already.
	void Finish();
	// Ends a frame that the window system draws itself: one that covers the whole surface is left
	// unwritten until the surface is drawn in again or WriteUnwritten comes; any other is
	// written as Finish writes it.
	void FinishUnwritten();
	// Writes the frame that FinishUnwritten left, if one waits: before anyone else reads the
	// surface.
	void WriteUnwritten();
	// What the frame drawn since the last Finish holds back, where none of it has been written
	// yet, so that its pixels are all there; else null.
	const PendingFills* HeldFrame() const;
	void FillRect(double left, double top, double right, double bottom, const Paint& paint);
	void StrokeRect(double left, double top, double right, double bottom, double penSize,
		const Paint& paint);
	void StrokeLine(double x0, double y0, double x1, double y1, double penSize, const Paint& paint);
	void StrokeEllipse(double left, double top, double right, double bottom, double penSize,
		const Paint& paint);
	void FillEllipse(double left, double top, double right, double bottom, const Paint& paint);
	// Draws from the pen with the baseline at y; returns the text's advance.
	double DrawString(const char* text, double x, double y, const FontSpec& font, rgb_color color);
	// Rows of non-premultiplied 0xAARRGGBB pixels, one pointer a row, blended over the
	// surface, top-left pixel at (x, y). They may be read as late as Finish: until then the
	// rows and their pixels must stay as they are, or WriteHeldBitmaps come first.
	void DrawBitmap(const uint32* const* rows, int32 width, int32 height, double x, double y);

	static uint32 PixelValue(rgb_color color);

private:
	// Two corners, or a line's two ends, from the origin's coordinates into the surface's.
	void ToSurface(double* x0, double* y0, double* x1, double* y1) const;
	// In the surface's coordinates.
	void FillSurfaceRect(double left, double top, double right, double bottom, const Paint& paint);
	void StrokeSurfaceRect(double left, double top, double right, double bottom, double penSize,
		const Paint& paint);
	void FillPixels(const PixelRect& area, const Paint& paint);
	void DrawEllipse(double left, double top, double right, double bottom, double penSize,
		bool fill, const Paint& paint);
	void WritePending();
	// Whether the frame held back covers the surface and none of it has been written yet.
	bool HoldsWholeFrame() const;
	void WriteWholeFrame();
	// Whether the surface holds what frame would write.
	bool SurfaceHolds(const PendingFills& frame) const;
	// The same, but perhaps where it was drawn over since (fWrittenOver).
	bool SurfaceHeld(const PendingFills& frame) const;
	void NoteWritten(const PendingFills& frame);
	// written is about to be written; covers says whether it covers the surface.
	void NoteWrittenOver(const PendingFills& written, bool covers);
	void LetBitmapsGo();
	// Writes what is kept back when no more fits.
	void MakeRoom();
	void PlotLinePixels(int64 x0, int64 y0, int64 x1, int64 y1, const Paint& paint);
	// cairo's drawing, which first writes what is kept back.
	CairoBackend& Cairo();
	// cairo for what does not touch the pixels.
	CairoBackend& Backend();

	Surface& fSurface;
	PixelRect fClip;
	double fOriginX = 0;
	double fOriginY = 0;
	const void* fOwner = nullptr;
	PendingFills fPending;
	// Whether the surface was written since the last Finish.
	bool fWroteThisFrame = false;
	// A frame covering the surface that the window system drew, not yet written in the surface.
	PendingFills fUnwritten;
	// The frame the surface holds, where it holds one that covers it, written whole
	// (fWrittenKnown), but where it was drawn over since (fWrittenOver); the bitmaps' changes and
	// the surface's refills counted then.
	PendingFills fWritten;
	bool fWrittenKnown = false;
	PixelRect fWrittenOver;
	uint64 fWrittenBitmapChanges = 0;
	uint64 fWrittenRefills = 0;
	std::unique_ptr<CairoBackend> fCairo;
	const uint32* fCairoPixels = nullptr;  // where fCairo draws
};

// Writes what the painter drawing on this thread holds back of bitmaps drawn: to be called
// before a bitmap's pixels change or go, on any thread. A frame drawn again with the same
// bitmaps is taken to show the same pixels when this was not called meanwhile.
void WriteHeldBitmaps();

// The advance width of a text in a font; safe from any thread.
double MeasureString(const char* text, const FontSpec& font);
// Loads what a first text in the font needs (the font configuration, the font file, the digits'
// glyphs), so that it can be done ahead, on another thread; safe from any thread.
void PrepareFont(const FontSpec& font);

// The pixel a coordinate lands on, or nothing for NaN; huge values are clamped far outside
// any surface.
bool PixelOf(double coordinate, int64* pixel);

// The pixels whose centres a rectangle's edges land on; empty for NaN edges.
PixelRect PixelsOf(double left, double top, double right, double bottom);

}  // namespace kit
