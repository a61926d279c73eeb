// SPDX-License-Identifier: MIT
// The painter keeps solid fills back and writes them later, band by band, dropping those that a
// later fill hides; every pixel must end as if each call had been written at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include <Painter.h>

namespace {

using kit::Painter;
using kit::PixelRect;
using kit::Surface;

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

	void DrawBitmap(const std::vector<uint32>& pixels, int32 width, int32 height, int32 left,
		int32 top)
	{
		fPainter->DrawBitmap(pixels.data(), width, height, width, left, top);
		fReference->DrawBitmap(pixels, width, height, left, top);
	}

	// The first pixel that differs, for the failure message.
	void ExpectSamePixels()
	{
		fPainter->Finish();
		for (int32 y = 0; y < fSurface.height; y++) {
			for (int32 x = 0; x < fSurface.width; x++) {
				if (fSurface.At(x, y) != fExpected.At(x, y)) {
					ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
								  << fSurface.At(x, y) << ", not " << fExpected.At(x, y);
					return;
				}
			}
		}
	}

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

TEST_F(PainterFillsTest, ABitmapBlendsOverTheFillsMadeBeforeIt)
{
	Start(50, 30);
	Fill({0, 0, 49, 29}, Solid(0, 128, 255));
	Fill({10, 0, 10, 29}, Solid(255, 255, 255));
	std::vector<uint32> bitmap(20 * 10);
	for (size_t i = 0; i < bitmap.size(); i++) {
		// Runs of opaque pixels, some longer than eight, broken by translucent and clear ones.
		const uint32 alpha = i % 13 == 0 ? 0 : i % 11 == 0 ? 0x80 : 0xff;
		bitmap[i] = (alpha << 24) | uint32(i * 2654435761u & 0xffffff);
	}
	DrawBitmap(bitmap, 20, 10, 5, 5);
	DrawBitmap(bitmap, 20, 10, -7, 25);
	Fill({0, 12, 49, 12}, Solid(9, 9, 9));
	ExpectSamePixels();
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
