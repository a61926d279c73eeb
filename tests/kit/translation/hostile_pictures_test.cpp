// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <PngDecoder.h>
#include <TranslationUtils.h>

#include "PngBytes.h"
#include "Sanitized.h"
#include "TempFolder.h"

// Pictures made to cost memory: sizes beyond the budget, chunks beyond the chunk limit, and
// compressed chunks that would inflate to hundreds of megabytes. Each is read in a child
// process, whose growth in resident memory is measured.
namespace {

using png_bytes::File;
using png_bytes::Header;
using png_bytes::ZlibOfRepeats;
using png_bytes::ZlibStored;

constexpr int64 kMiB = 1024 * 1024;

// Red, green, blue; half-transparent white, transparent black, opaque #123456.
const std::vector<uint32> kSixPixels = {
	0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0x80ffffffu, 0x00000000u, 0xff123456u};

// The six pixels as two filtered rows of RGBA.
std::string SixPixelRows()
{
	std::string rows;
	for (int row = 0; row < 2; row++) {
		rows += '\0';
		for (int column = 0; column < 3; column++) {
			const uint32 pixel = kSixPixels[size_t(row * 3 + column)];
			rows += {char(pixel >> 16), char(pixel >> 8), char(pixel), char(pixel >> 24)};
		}
	}
	return rows;
}

// The six-pixel picture, with chunks of the case's making before and after its pixels.
void SixPixels(const std::string& path, void (*before)(File&), void (*after)(File&))
{
	File file(path);
	file.Add("IHDR", Header(3, 2));
	if (before != nullptr)
		before(file);
	file.Add("IDAT", ZlibStored(SixPixelRows()));
	if (after != nullptr)
		after(file);
	file.Add("IEND", "");
	file.Close();
}

// A transparent RGBA picture of that size, its pixel data compressed as a real encoder would
// (an 8192 x 8192 one is 1.7 MB).
void Transparent(const std::string& path, uint32 width, uint32 height)
{
	File(path)
		.Add("IHDR", Header(width, height))
		.Add("IDAT", ZlibOfRepeats(0, uint64(height) * (1 + uint64(width) * 4)))
		.Add("IEND", "")
		.Close();
}

// A zlib stream of 1 MB at most, inflating to 150 MB.
std::string Bomb(unsigned char byte)
{
	return ZlibOfRepeats(byte, 150'000'000);
}

const std::string kKeyword("Comment\0", 8);

// What the picture gives: nothing, the six pixels, or transparent pixels of a size.
enum class Pixels { kNone, kSix, kClear };

struct HostileCase {
	const char* name;
	void (*make)(const std::string& path);
	Pixels pixels;
	int32 width = 3;
	int32 height = 2;
};

void PrintTo(const HostileCase& testCase, std::ostream* out)
{
	*out << testCase.name;
}

void WithBefore(const std::string& path, void (*before)(File&))
{
	SixPixels(path, before, nullptr);
}

void WithAfter(const std::string& path, void (*after)(File&))
{
	SixPixels(path, nullptr, after);
}

const HostileCase kCases[] = {
	// Sizes: at most 4 Mi pixels, whatever the file's own size, checked before any pixel
	// memory is taken.
	{"Transparent8192x8192", [](const std::string& path) { Transparent(path, 8192, 8192); },
		Pixels::kNone},
	{"Transparent2049x2048", [](const std::string& path) { Transparent(path, 2049, 2048); },
		Pixels::kNone},
	{"Transparent2048x2048AtTheBudget",
		[](const std::string& path) { Transparent(path, 2048, 2048); }, Pixels::kClear, 2048,
		2048},
	{"Transparent16385x1BeyondTheSideLimit",
		[](const std::string& path) { Transparent(path, 16385, 1); }, Pixels::kNone},
	{"Claims100000x100000",
		[](const std::string& path) {
			File(path).Add("IHDR", Header(100000, 100000)).Add("IDAT", ZlibOfRepeats(0, 1000))
				.Add("IEND", "").Close();
		},
		Pixels::kNone},
	{"Claims8192x8192WithoutThePixels",
		[](const std::string& path) {
			File(path).Add("IHDR", Header(8192, 8192)).Add("IDAT", ZlibOfRepeats(0, 1000))
				.Add("IEND", "").Close();
		},
		Pixels::kNone},
	// Text is read past, whatever its length, up to the most a picture file may hold.
	{"Text100MBInAFileBeyondTheFileLimit",
		[](const std::string& path) {
			WithBefore(path, [](File& file) {
				file.AddWithRepeats("tEXt", kKeyword, 'x', 100'000'000);
			});
		},
		Pixels::kNone},
	{"Text30MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) {
				file.AddWithRepeats("tEXt", kKeyword, 'x', 30'000'000);
			});
		},
		Pixels::kSix},
	{"Text30MBAfterThePixels",
		[](const std::string& path) {
			WithAfter(path, [](File& file) {
				file.AddWithRepeats("tEXt", kKeyword, 'x', 30'000'000);
			});
		},
		Pixels::kSix},
	{"TenThousandTextChunksOf1KB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) {
				for (int chunk = 0; chunk < 10000; chunk++)
					file.AddWithRepeats("tEXt", kKeyword, 'x', 1000);
			});
		},
		Pixels::kSix},
	// Compressed chunks are never inflated, however far they would go.
	{"ZtxtBomb",
		[](const std::string& path) {
			WithBefore(path, [](File& file) { file.Add("zTXt", kKeyword + '\0' + Bomb('x')); });
		},
		Pixels::kSix},
	{"ZtxtBombAfterThePixels",
		[](const std::string& path) {
			WithAfter(path, [](File& file) { file.Add("zTXt", kKeyword + '\0' + Bomb('x')); });
		},
		Pixels::kSix},
	{"ItxtBomb",
		[](const std::string& path) {
			WithBefore(path, [](File& file) {
				file.Add("iTXt", kKeyword + std::string("\1\0en\0\0", 6) + Bomb('x'));
			});
		},
		Pixels::kSix},
	{"IccpBomb",
		[](const std::string& path) {
			WithBefore(path,
				[](File& file) { file.Add("iCCP", std::string("icc\0\0", 5) + Bomb(0)); });
		},
		Pixels::kSix},
	{"Iccp8MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) {
				file.AddWithRepeats("iCCP", std::string("icc\0\0", 5), 0, 8'000'000);
			});
		},
		Pixels::kSix},
	{"Ztxt8MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) {
				file.AddWithRepeats("zTXt", kKeyword + '\0', 0, 8'000'000);
			});
		},
		Pixels::kSix},
	{"PrivateChunkOf8MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) { file.AddWithRepeats("prVt", "", 0, 8'000'000); });
		},
		Pixels::kSix},
	{"ExifOf8MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) { file.AddWithRepeats("eXIf", "MM", 0, 8'000'000); });
		},
		Pixels::kSix},
	// The chunks libpng is given are held to 1 MiB, so none can make it buffer more.
	{"TransparencyOf30MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) { file.AddWithRepeats("tRNS", "", 0, 30'000'000); });
		},
		Pixels::kNone},
	{"UnknownCriticalChunkOf30MB",
		[](const std::string& path) {
			WithBefore(path, [](File& file) { file.AddWithRepeats("CRIT", "", 0, 30'000'000); });
		},
		Pixels::kNone},
	// Pixel data that inflates far beyond the rows: only the rows are inflated.
	{"PixelDataBomb",
		[](const std::string& path) {
			File(path).Add("IHDR", Header(3, 2)).Add("IDAT", Bomb(0)).Add("IEND", "").Close();
		},
		Pixels::kClear},
	{"PixelDataBombWithoutAnEnd",
		[](const std::string& path) {
			File(path).Add("IHDR", Header(3, 2)).Add("IDAT", Bomb(0)).Close();
		},
		Pixels::kNone},
};

std::string ValueOf(const char* field)
{
	std::FILE* status = std::fopen("/proc/self/status", "r");
	if (status == nullptr)
		return "";
	char line[256];
	std::string value;
	while (std::fgets(line, sizeof line, status) != nullptr) {
		if (std::strncmp(line, field, std::strlen(field)) == 0)
			value = line + std::strlen(field);
	}
	std::fclose(status);
	return value;
}

int64 KiBOf(const char* field)
{
	return std::atoll(ValueOf(field).c_str());
}

struct Outcome {
	bool decoded = false;
	int32 width = 0;
	int32 height = 0;
	bool pixelsRight = false;
	int64 growth = -1;  // bytes of resident memory gained at the peak
};

// GetBitmap in a child process, so that the peak is this picture's alone.
bool ReadInChild(const HostileCase& testCase, const std::string& path, Outcome* outcome)
{
	int channel[2];
	if (pipe(channel) != 0)
		return false;
	const pid_t child = fork();
	if (child == 0) {
		close(channel[0]);
		Outcome seen;
		const int64 before = KiBOf("VmRSS:");
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(path.c_str()));
		seen.growth = (KiBOf("VmHWM:") - before) * 1024;
		if (bitmap != nullptr) {
			seen.decoded = true;
			seen.width = int32(bitmap->Bounds().Width()) + 1;
			seen.height = int32(bitmap->Bounds().Height()) + 1;
			const std::vector<uint32> pixels(bitmap->Pixels(),
				bitmap->Pixels() + size_t(seen.width) * size_t(seen.height));
			seen.pixelsRight = testCase.pixels == Pixels::kSix
				? pixels == kSixPixels
				: std::all_of(pixels.begin(), pixels.end(), [](uint32 p) { return p == 0; });
		}
		const bool sent = write(channel[1], &seen, sizeof seen) == ssize_t(sizeof seen);
		_exit(sent ? 0 : 1);
	}
	close(channel[1]);
	const bool got = child > 0 && read(channel[0], outcome, sizeof *outcome) == ssize_t(sizeof *outcome);
	close(channel[0]);
	int status = 0;
	return child > 0 && waitpid(child, &status, 0) == child && got && WIFEXITED(status)
		&& WEXITSTATUS(status) == 0;
}

class HostilePictureTest : public testing::TestWithParam<HostileCase> {};

// Beyond the pixels' own bytes, a picture may cost libpng's state, its row buffers and the
// file's buffer; 2 MiB is room for those with the allocator's rounding (0.7 MiB measured).
constexpr int64 kOverhead = 2 * kMiB;

TEST_P(HostilePictureTest, GivesTheExpectedBitmapWithinItsPixelsPlusASmallOverhead)
{
	const HostileCase& testCase = GetParam();
	TempFolder folder;
	ASSERT_TRUE(folder.IsValid());
	const std::string path = folder.Path("picture.png");
	testCase.make(path);
	ASSERT_TRUE(std::filesystem::is_regular_file(path));

	Outcome outcome;
	ASSERT_TRUE(ReadInChild(testCase, path, &outcome)) << "the child did not report";
	EXPECT_EQ(outcome.decoded, testCase.pixels != Pixels::kNone);
	if (testCase.pixels != Pixels::kNone) {
		EXPECT_EQ(outcome.width, testCase.width);
		EXPECT_EQ(outcome.height, testCase.height);
		EXPECT_TRUE(outcome.pixelsRight);
	}
	const int64 pixelBytes
		= testCase.pixels == Pixels::kNone ? 0 : int64(testCase.width) * testCase.height * 4;
	std::printf("%s: %lld KiB more at the peak, for a file of %lld KiB\n", testCase.name,
		(long long)(outcome.growth / 1024),
		(long long)(std::filesystem::file_size(path) / 1024));
	EXPECT_GE(outcome.growth, 0);
	if (!kSanitized) {
		EXPECT_LE(outcome.growth, pixelBytes + kOverhead);
	}
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostilePictureTest, testing::ValuesIn(kCases),
	[](const auto& info) { return std::string(info.param.name); });

}  // namespace
