// SPDX-License-Identifier: MIT
// The painter keeps solid fills back and writes them later, band by band, dropping those that a
// later fill hides; every pixel must end as if each call had been written at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

#include <Painter.h>

namespace {

using kit::Painter;
using kit::PixelRect;
using kit::Surface;

// The first pixel that differs, for the failure message.
void ExpectSameSurfaces(const Surface& actual, const Surface& expected)
{
	for (int32 y = 0; y < actual.height; y++) {
		for (int32 x = 0; x < actual.width; x++) {
			if (actual.At(x, y) != expected.At(x, y)) {
				ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
							  << actual.At(x, y) << ", not " << expected.At(x, y);
				return;
			}
		}
	}
}

// A bitmap's pixels, row after row, as the painter takes them: a pointer a row.
std::vector<const uint32*> RowsOf(const std::vector<uint32>& pixels, int32 width)
{
	std::vector<const uint32*> rows;
	for (size_t start = 0; start < pixels.size(); start += size_t(width))
		rows.push_back(pixels.data() + start);
	return rows;
}

// Each call written at once, the plain way.
class ReferencePainter {
public:
	explicit ReferencePainter(Surface& surface) : fSurface(surface), fClip(surface.Bounds()) {}

	void SetClip(const PixelRect& clip) { fClip = clip.Intersect(fSurface.Bounds()); }

	void FillRect(const PixelRect& area, const kit::Paint& paint)
	{
		const PixelRect target = area.Intersect(fClip);
		for (int32 y = target.top; y <= target.bottom; y++) {
			for (int32 x = target.left; x <= target.right; x++) {
				const bool high = (paint.fill.data[y & 7] & (0x80 >> (x & 7))) != 0;
				fSurface.Row(y)[x] = Painter::PixelValue(high ? paint.high : paint.low);
			}
		}
	}

	void DrawBitmap(const std::vector<uint32>& pixels, int32 width, int32 height, int32 left,
		int32 top)
	{
		const PixelRect placed{left, top, left + width - 1, top + height - 1};
		const PixelRect area = placed.Intersect(fClip);
		for (int32 y = area.top; y <= area.bottom; y++) {
			for (int32 x = area.left; x <= area.right; x++) {
				const uint32 s = pixels[size_t(y - top) * width + (x - left)];
				uint32& d = fSurface.Row(y)[x];
				const uint32 alpha = s >> 24;
				auto blend = [alpha](uint32 src, uint32 dst) {
					return (src * alpha + dst * (255 - alpha) + 127) / 255;
				};
				d = 0xff000000u | (blend((s >> 16) & 0xff, (d >> 16) & 0xff) << 16)
					| (blend((s >> 8) & 0xff, (d >> 8) & 0xff) << 8) | blend(s & 0xff, d & 0xff);
			}
		}
	}

private:
	Surface& fSurface;
	PixelRect fClip;
};

// Both painters get the same calls; the surfaces must agree once the painter has finished.
class PainterFillsTest : public ::testing::Test {
protected:
	void Start(int32 width, int32 height)
	{
		fSurface.Resize(width, height);
		fExpected.Resize(width, height);
		fPainter = std::make_unique<Painter>(fSurface);
		fReference = std::make_unique<ReferencePainter>(fExpected);
	}

	void SetClip(const PixelRect& clip)
	{
		fPainter->SetClip(clip);
		fReference->SetClip(clip);
	}

	void Fill(const PixelRect& area, const kit::Paint& paint)
	{
		fPainter->FillRect(area.left, area.top, area.right, area.bottom, paint);
		fReference->FillRect(area, paint);
	}

	// The painter may read a bitmap as late as Finish: a copy is kept until then.
	void DrawBitmap(const std::vector<uint32>& pixels, int32 width, int32 height, int32 left,
		int32 top)
	{
		const std::vector<uint32>& kept = fBitmaps.emplace_back(pixels);
		const std::vector<const uint32*>& rows = fBitmapRows.emplace_back(RowsOf(kept, width));
		fPainter->DrawBitmap(rows.data(), width, height, left, top);
		fReference->DrawBitmap(pixels, width, height, left, top);
	}

	void ExpectSamePixels()
	{
		fPainter->Finish();
		ExpectSameSurfaces(fSurface, fExpected);
	}

	std::deque<std::vector<uint32>> fBitmaps;
	std::deque<std::vector<const uint32*>> fBitmapRows;
	Surface fSurface;
	Surface fExpected;
	std::unique_ptr<Painter> fPainter;
	std::unique_ptr<ReferencePainter> fReference;
};

kit::Paint Solid(uint8 red, uint8 green, uint8 blue)
{
	const rgb_color color{red, green, blue, 255};
	return kit::Paint{color, color, B_SOLID_HIGH};
}

TEST_F(PainterFillsTest, AClearHiddenByALaterFillLeavesOnlyThatFill)
{
	Start(64, 48);
	Fill({0, 0, 63, 47}, Solid(255, 0, 0));
	Fill({0, 0, 63, 47}, Solid(0, 0, 255));
	ExpectSamePixels();
	EXPECT_EQ(fSurface.At(10, 10), 0xff0000ffu);
}

TEST_F(PainterFillsTest, AClearUnderColumnsStaysBetweenThem)
{
	Start(300, 200);
	Fill({0, 0, 299, 199}, Solid(0, 0, 0));
	for (int32 x = 0; x < 300; x += 2)
		Fill({x, 0, x, 199}, Solid(255, 255, 255));
	ExpectSamePixels();
	EXPECT_EQ(fSurface.At(1, 100), 0xff000000u);
	EXPECT_EQ(fSurface.At(2, 100), 0xffffffffu);
}

TEST_F(PainterFillsTest, AFillHiddenOnlyInPartStaysWhereItShows)
{
	Start(600, 400);
	Fill({0, 0, 599, 399}, Solid(255, 0, 0));
	Fill({0, 0, 598, 399}, Solid(0, 255, 0));
	Fill({1, 0, 599, 399}, Solid(0, 0, 255));
	ExpectSamePixels();
	EXPECT_EQ(fSurface.At(0, 0), 0xff00ff00u);
}

TEST_F(PainterFillsTest, ALaterColumnOverAnEarlierOneWins)
{
	Start(40, 300);
	Fill({5, 0, 5, 299}, Solid(255, 0, 0));
	Fill({5, 100, 5, 299}, Solid(0, 255, 0));
	Fill({0, 150, 39, 150}, Solid(0, 0, 255));
	ExpectSamePixels();
}

// Rows that repeat every two pixels are written as fills of the pair, from either parity, and
// on a surface large enough to be written past the cache.
TEST_F(PainterFillsTest, GratingsOfOnePixelLinesEndAsDrawn)
{
	const std::pair<int32, int32> sizes[] = {{301, 50}, {300, 50}, {5001, 1100}, {5000, 1100}};
	for (const auto& [width, height] : sizes) {
		for (int32 phase = 0; phase < 2; phase++) {
			Start(width, height);
			Fill({0, 0, width - 1, height - 1}, Solid(0, 0, 0));
			for (int32 x = phase; x < width; x += 2)
				Fill({x, 0, x, height - 1}, Solid(255, 255, 255));
			Fill({3, 7, width - 4, 20}, Solid(10, 200, 10));
			for (int32 x = 5 + phase; x < width - 9; x += 2)
				Fill({x, 30, x, height - 3}, Solid(200, 0, 0));
			ExpectSamePixels();
		}
	}
}

TEST_F(PainterFillsTest, MoreFillsThanTheQueueHoldsStillLandInOrder)
{
	Start(5000, 40);
	for (int32 round = 0; round < 3; round++) {
		for (int32 x = 0; x < 5000; x++)
			Fill({x, 0, x, 39}, Solid(uint8(x), uint8(round * 80), 7));
	}
	ExpectSamePixels();
}

TEST_F(PainterFillsTest, APatternOverPendingFillsWritesThemFirst)
{
	Start(64, 64);
	Fill({0, 0, 63, 63}, Solid(10, 20, 30));
	Fill({8, 8, 40, 40}, Solid(200, 0, 0));
	const rgb_color high{255, 255, 0, 255}, low{0, 0, 128, 255};
	Fill({20, 0, 30, 63}, kit::Paint{high, low, B_MIXED_COLORS});
	Fill({0, 0, 63, 63}, kit::Paint{high, low, B_MIXED_COLORS});
	Fill({3, 3, 3, 60}, Solid(1, 2, 3));
	ExpectSamePixels();
}

// Runs of opaque pixels, some longer than eight, broken by translucent and clear ones.
std::vector<uint32> PartlyClearBitmap(int32 width, int32 height)
{
	std::vector<uint32> bitmap(size_t(width) * height);
	for (size_t i = 0; i < bitmap.size(); i++) {
		const uint32 alpha = i % 13 == 0 ? 0 : i % 11 == 0 ? 0x80 : 0xff;
		bitmap[i] = (alpha << 24) | uint32(i * 2654435761u & 0xffffff);
	}
	return bitmap;
}

// Bitmaps are kept back with the fills: over fills, under later ones, over each other, and
// dropped when a later fill hides them whole; on a small surface, and on one large enough to
// be written in stripes past the cache.
TEST_F(PainterFillsTest, BitmapsBlendInTurnWithTheFillsAroundThem)
{
	for (const int32 scale : {1, 48}) {
		SCOPED_TRACE(scale);
		const int32 width = 50 * scale, height = 30 * scale;
		Start(width, height);
		Fill({0, 0, width - 1, height - 1}, Solid(0, 128, 255));
		Fill({10 * scale, 0, 10 * scale, height - 1}, Solid(255, 255, 255));
		Fill({4 * scale, 4 * scale, 30 * scale, 18 * scale}, Solid(0, 0, 0));
		const int32 bitmapWidth = 20 * scale, bitmapHeight = 10 * scale;
		const std::vector<uint32> bitmap = PartlyClearBitmap(bitmapWidth, bitmapHeight);
		DrawBitmap(bitmap, bitmapWidth, bitmapHeight, 5 * scale, 5 * scale);
		DrawBitmap(bitmap, bitmapWidth, bitmapHeight, -7 * scale, 25 * scale);
		DrawBitmap(bitmap, bitmapWidth, bitmapHeight, 12 * scale, 8 * scale);
		Fill({0, 12 * scale, width - 1, 12 * scale}, Solid(9, 9, 9));
		// Hidden whole by the fill after it.
		DrawBitmap(bitmap, bitmapWidth, bitmapHeight, 28 * scale, 2 * scale);
		Fill({27 * scale, scale, width - 1, 13 * scale}, Solid(200, 10, 10));
		ExpectSamePixels();
	}
}

// Rows so long that a band is a few rows, so band edges fall inside most fills.
TEST_F(PainterFillsTest, RandomCallsEndAsIfEachWereWrittenAtOnce)
{
	std::mt19937 random(20261222);
	const std::pair<int32, int32> sizes[] = {{97, 61}, {1, 300}, {30000, 23}};
	for (const auto& [width, height] : sizes) {
		Start(width, height);
		auto coordinate = [&](int32 extent) {
			return std::uniform_int_distribution<int32>(-5, extent + 4)(random);
		};
		auto colour = [&] { return uint8(random() & 0xff); };
		for (int call = 0; call < 3000; call++) {
			const int kind = int(random() % 20);
			if (kind == 0) {
				SetClip({coordinate(width), coordinate(height), coordinate(width),
					coordinate(height)});
			} else if (kind == 1) {
				SetClip(fSurface.Bounds());
			} else if (kind == 2) {
				const rgb_color high{colour(), colour(), colour(), 255};
				const rgb_color low{colour(), colour(), colour(), 255};
				Fill({coordinate(width), coordinate(height), coordinate(width), coordinate(height)},
					kit::Paint{high, low, B_MIXED_COLORS});
			} else if (kind == 3) {
				std::vector<uint32> bitmap(6 * 4);
				for (uint32& pixel : bitmap)
					pixel = uint32(random());
				DrawBitmap(bitmap, 6, 4, coordinate(width), coordinate(height));
			} else if (kind == 4) {
				Fill({-5, -5, width + 4, height + 4}, Solid(colour(), colour(), colour()));
			} else if (kind < 8) {
				// Large enough to be dropped when hidden; often only partly hidden.
				const int32 left = coordinate(width / 2), top = coordinate(height / 2);
				const int32 right = width / 2 + coordinate(width / 2);
				const int32 bottom = height / 2 + coordinate(height / 2);
				Fill({left, top, right, bottom}, Solid(colour(), colour(), colour()));
			} else if (kind < 14) {
				const int32 x = coordinate(width);
				Fill({x, coordinate(height), x, coordinate(height)},
					Solid(colour(), colour(), colour()));
			} else {
				Fill({coordinate(width), coordinate(height), coordinate(width), coordinate(height)},
					Solid(colour(), colour(), colour()));
			}
		}
		ExpectSamePixels();
	}
}

}  // namespace

namespace {

// Each call made on two painters: one keeps what it can back until the end, the other writes
// every call at once.
class KeptAndDirect {
public:
	KeptAndDirect(int32 width, int32 height)
	{
		fKeptPixels.Resize(width, height);
		fDirectPixels.Resize(width, height);
		fKept = std::make_unique<Painter>(fKeptPixels);
		fDirect = std::make_unique<Painter>(fDirectPixels);
	}

	template <typename Call>
	void Both(Call call)
	{
		call(*fKept);
		call(*fDirect);
		fDirect->Finish();
	}

	void ExpectSamePixels()
	{
		fKept->Finish();
		ExpectSameSurfaces(fKeptPixels, fDirectPixels);
	}

private:
	Surface fKeptPixels;
	Surface fDirectPixels;
	std::unique_ptr<Painter> fKept;
	std::unique_ptr<Painter> fDirect;
};

}  // namespace

// Ellipses met before and texts wait with the fills and bitmaps, and land in their turn: under
// later fills, over earlier ones, cut by clips; on a page-sized surface whose rows are put
// together aside and streamed out, and on a small one written in place.
TEST(PainterKeptBackTest, EllipsesTextsBitmapsAndFillsLandInTurn)
{
	std::mt19937 random(20261223);
	const kit::FontSpec font{"DejaVu Sans", "Book", 14};
	const char* const texts[] = {"Geometry", "AVAWAV fij", "1600x1200 Pixels, 32 bit Color"};
	const std::vector<uint32> bitmap = PartlyClearBitmap(90, 40);
	const std::vector<const uint32*> bitmapRows = RowsOf(bitmap, 90);
	for (const auto& [width, height] : {std::pair{2400, 1400}, std::pair{300, 200}}) {
		SCOPED_TRACE(width);
		KeptAndDirect painters(width, height);
		auto coordinate = [&](int32 extent) {
			return double(std::uniform_int_distribution<int32>(-20, extent + 20)(random));
		};
		auto colour = [&] { return rgb_color{uint8(random()), uint8(random()), uint8(random()), 255}; };
		const kit::Paint clear = Solid(0, 0, 0);
		painters.Both([&](Painter& p) { p.FillRect(0, 0, width - 1, height - 1, clear); });
		for (int call = 0; call < 400; call++) {
			const int kind = int(random() % 8);
			const double x0 = coordinate(width), y0 = coordinate(height);
			const double x1 = coordinate(width), y1 = coordinate(height);
			const rgb_color color = colour();
			const kit::Paint paint{color, color, B_SOLID_HIGH};
			const char* text = texts[random() % 3];
			painters.Both([&](Painter& p) {
				switch (kind) {
					case 0:
						p.StrokeEllipse(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1),
							std::max(y0, y1), 1, paint);
						break;
					case 1:
						p.FillEllipse(x0, y0, x0 + 31.5, y0 + 20.25, paint);
						break;
					case 2:
					case 3:
						p.DrawString(text, x0 + 0.25, y0, font, color);
						break;
					case 4:
						p.DrawBitmap(bitmapRows.data(), 90, 40, x0, y0);
						break;
					case 5:
						p.SetClip(call % 3 == 0 ? PixelRect{0, 0, width - 1, height - 1}
												: PixelRect{int32(x0), int32(y0), int32(x1), int32(y1)});
						break;
					default:
						p.FillRect(x0, y0, x0 + (x1 - x0) / 4, y0 + 3, paint);
						break;
				}
			});
		}
		painters.ExpectSamePixels();
	}
}
