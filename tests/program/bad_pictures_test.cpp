// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <TranslationUtils.h>

#include "PngBytes.h"
#include "Sanitized.h"
#include "TempFolder.h"
#include "TextFiles.h"
#include "ToolRun.h"

namespace {

namespace fs = std::filesystem;

// The smallest mode that has pictures, and the two it shows.
const std::string kSize = "1024x768";
const std::string kColorfade = "Main_Colorfade_1024x768.png";
const std::string kBrightness = "Main_Brightness_1024x768.png";

void WriteBytes(const fs::path& path, const std::string& bytes)
{
	std::ofstream file(path, std::ios::binary | std::ios::trunc);
	file << bytes;
}

// A well-formed start of an RGBA picture of that size, with a scrap of pixel data and an end.
std::string PngClaiming(uint32 width, uint32 height)
{
	// zlib: a stored block of one byte, far short of the rows claimed.
	return png_bytes::kSignature + png_bytes::Chunk("IHDR", png_bytes::Header(width, height))
		+ png_bytes::Chunk("IDAT", png_bytes::ZlibStored(std::string(1, '\0')))
		+ png_bytes::Chunk("IEND", "");
}

// The good picture with a chunk put in after its header (the first 33 bytes).
void WriteWithChunk(const fs::path& path, const std::string& good,
	void (*add)(png_bytes::File& file))
{
	png_bytes::File file(path);
	file.Raw(std::string_view(good).substr(8, 25));
	add(file);
	file.Raw(std::string_view(good).substr(33));
	file.Close();
}

// A zlib stream of under 1 MB that inflates to 150 MB.
std::string Bomb(unsigned char byte)
{
	return png_bytes::ZlibOfRepeats(byte, 150'000'000);
}

// How the picture is spoiled in the current folder's Screens; the executable's folder keeps
// the good one unless the case says otherwise.
enum class Spoil {
	kMissing,
	kMissingEverywhere,
	kEmpty,
	kTruncated,
	kNotPng,
	kBeyondTheSideLimit,
	kBeyondThePixelLimit,
	kLargeWithoutPixels,
	kTransparent8192x8192,
	kText100MB,
	kText30MB,
	kZtxtBomb,
	kIccpBomb,
	kDirectory,
	kLinkToDevZero,
	kFifo,
};

struct BadPictureCase {
	const char* name;
	Spoil spoil;
	bool boxBlack;  // false: the picture is still there (found beside the executable)
};

void PrintTo(const BadPictureCase& testCase, std::ostream* out)
{
	*out << testCase.name;
}

constexpr std::array kCases = {
	BadPictureCase{"MissingHereFoundBesideTheProgram", Spoil::kMissing, false},
	BadPictureCase{"MissingEverywhere", Spoil::kMissingEverywhere, true},
	BadPictureCase{"Empty", Spoil::kEmpty, true},
	BadPictureCase{"Truncated", Spoil::kTruncated, true},
	BadPictureCase{"NotAPng", Spoil::kNotPng, true},
	BadPictureCase{"Claims100000x100000", Spoil::kBeyondTheSideLimit, true},
	BadPictureCase{"Claims16384x16384", Spoil::kBeyondThePixelLimit, true},
	BadPictureCase{"Claims8192x8192WithoutThePixels", Spoil::kLargeWithoutPixels, true},
	BadPictureCase{"Transparent8192x8192", Spoil::kTransparent8192x8192, true},
	// A file beyond the 40 MiB a picture file may hold.
	BadPictureCase{"AText100MBLong", Spoil::kText100MB, true},
	// Chunks besides the pixels are read past, whatever they hold.
	BadPictureCase{"AText30MBLong", Spoil::kText30MB, false},
	BadPictureCase{"AZtxtInflatingTo150MB", Spoil::kZtxtBomb, false},
	BadPictureCase{"AnIccpInflatingTo150MB", Spoil::kIccpBomb, false},
	BadPictureCase{"ADirectory", Spoil::kDirectory, true},
	BadPictureCase{"ASymlinkToDevZero", Spoil::kLinkToDevZero, true},
	BadPictureCase{"AFifo", Spoil::kFifo, true},
};

// What a picture may add to the program's peak memory: one picture at the decoder's budget of
// 4 Mi pixels. A bad picture adds nothing, so this is room for the run-to-run noise as well.
constexpr int64 kMemoryBoundKiB = 16 * 1024;

struct Picture {
	const char* file;
	int drawIndex;  // which DrawBitmap of the card draws it
};

constexpr std::array kPictures = {Picture{"Main_Colorfade_1024x768.png", 0},
	Picture{"Main_Brightness_1024x768.png", 1}};

struct Render {
	ToolRun result;
	std::vector<std::string> calls;
	std::shared_ptr<BBitmap> screen;
};

struct PixelRect {
	int left, top, right, bottom;
	bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Where a logged DrawBitmap put its picture: from (round(x), round(y)), width by height.
std::optional<PixelRect> PlaceOf(const std::string& call)
{
	const size_t args = call.find("\"args\":[");
	double x, y, width, height;
	if (args == std::string::npos
		|| std::sscanf(call.c_str() + args + 8, "%lf,%lf,%lf,%lf", &x, &y, &width, &height) != 4)
		return std::nullopt;
	const int left = int(std::floor(x + 0.5)), top = int(std::floor(y + 0.5));
	return PixelRect{left, top, left + int(width) - 1, top + int(height) - 1};
}

bool IsDrawBitmap(const std::string& call)
{
	return call.find("\"op\":\"DrawBitmap\"") != std::string::npos;
}

// The program is the render tool, copied into <scratch>/bin so that "beside the executable"
// is a folder of the test's own too, and run from <scratch>/run with its own Screens.
class BadPicturesTest : public testing::TestWithParam<BadPictureCase> {
protected:
	void SetUp() override
	{
		ASSERT_TRUE(fScratch.IsValid());
		fRun = fs::path(fScratch.Path()) / "run";
		fBin = fs::path(fScratch.Path()) / "bin";
		fs::create_directories(fRun);
		fs::create_directories(fBin);
		fTool = fBin / "plavora-render";
		fs::copy_file(PLAVORA_BIN_DIR "/plavora-render", fTool);
	}

	// Both pictures good, here and beside the executable.
	void ResetScreens()
	{
		for (const fs::path& folder : {fRun / "Screens", fBin / "Screens"}) {
			fs::remove_all(folder);
			fs::create_directory(folder);
			for (const Picture& picture : kPictures) {
				const fs::path good = fs::path(PLAVORA_BIN_DIR) / "Screens" / picture.file;
				ASSERT_TRUE(fs::is_regular_file(good)) << good << " is not built";
				fs::copy_file(good, folder / picture.file);
			}
		}
	}

	Render RenderMainScreen(const std::string& name)
	{
		const fs::path calls = fs::path(fScratch.Path()) / (name + ".jsonl");
		const fs::path png = fs::path(fScratch.Path()) / (name + ".png");
		Render render;
		render.result = RunTool({fTool.string(), "--size", kSize, "calls:" + calls.string(),
									"png:" + png.string()},
			fRun.string());
		render.calls = Lines(ReadText(calls));
		render.screen.reset(BTranslationUtils::GetBitmap(png.c_str()));
		return render;
	}

	void Spoil(const Picture& picture, Spoil how)
	{
		const fs::path here = fRun / "Screens" / picture.file;
		const std::string good = ReadText(here);
		fs::remove(here);
		switch (how) {
			case Spoil::kMissing:
				break;
			case Spoil::kMissingEverywhere:
				fs::remove(fBin / "Screens" / picture.file);
				break;
			case Spoil::kEmpty:
				WriteBytes(here, "");
				break;
			case Spoil::kTruncated:
				WriteBytes(here, good.substr(0, good.size() / 2));
				break;
			case Spoil::kNotPng:
				WriteBytes(here, "This is a note, not a picture.\n");
				break;
			case Spoil::kBeyondTheSideLimit:
				WriteBytes(here, PngClaiming(100000, 100000));
				break;
			case Spoil::kBeyondThePixelLimit:
				WriteBytes(here, PngClaiming(16384, 16384));
				break;
			case Spoil::kLargeWithoutPixels:
				WriteBytes(here, PngClaiming(8192, 8192));
				break;
			case Spoil::kTransparent8192x8192:
				png_bytes::File(here)
					.Add("IHDR", png_bytes::Header(8192, 8192))
					.Add("IDAT", png_bytes::ZlibOfRepeats(0, 8192ull * (1 + 8192 * 4)))
					.Add("IEND", "")
					.Close();
				break;
			case Spoil::kText100MB:
				WriteWithChunk(here, good, [](png_bytes::File& file) {
					file.AddWithRepeats("tEXt", std::string("Comment\0", 8), 'x', 100'000'000);
				});
				break;
			case Spoil::kText30MB:
				WriteWithChunk(here, good, [](png_bytes::File& file) {
					file.AddWithRepeats("tEXt", std::string("Comment\0", 8), 'x', 30'000'000);
				});
				break;
			case Spoil::kZtxtBomb:
				WriteWithChunk(here, good, [](png_bytes::File& file) {
					file.Add("zTXt", std::string("Comment\0\0", 9) + Bomb('x'));
				});
				break;
			case Spoil::kIccpBomb:
				WriteWithChunk(here, good, [](png_bytes::File& file) {
					file.Add("iCCP", std::string("icc\0\0", 5) + Bomb(0));
				});
				break;
			case Spoil::kDirectory:
				fs::create_directory(here);
				break;
			case Spoil::kLinkToDevZero:
				fs::create_symlink("/dev/zero", here);
				break;
			case Spoil::kFifo:
				ASSERT_EQ(mkfifo(here.c_str(), 0600), 0);
				break;
		}
	}

	TempFolder fScratch;
	fs::path fRun;
	fs::path fBin;
	fs::path fTool;
};

// Each picture spoiled in turn: the card is the good card without that picture, its box black,
// and the program runs and quits as always.
TEST_P(BadPicturesTest, TheCardIsDrawnWithThatPictureBoxBlackAndNothingElseChanges)
{
	ResetScreens();
	const Render good = RenderMainScreen("good");
	ASSERT_EQ(good.result.exitCode, 0) << good.result.err;
	ASSERT_NE(good.screen, nullptr);
	std::vector<size_t> drawBitmaps;
	for (size_t index = 0; index < good.calls.size(); index++) {
		if (IsDrawBitmap(good.calls[index]))
			drawBitmaps.push_back(index);
	}
	ASSERT_EQ(drawBitmaps.size(), kPictures.size()) << "the good card draws both pictures";

	for (const Picture& picture : kPictures) {
		SCOPED_TRACE(picture.file);
		ResetScreens();
		Spoil(picture, GetParam().spoil);
		const Render bad = RenderMainScreen(std::string("bad-") + picture.file);
		ASSERT_EQ(bad.result.exitCode, 0) << "the program did not run to its end: "
										  << bad.result.err;
		EXPECT_EQ(bad.result.err, "");
		ASSERT_NE(bad.screen, nullptr);

		const std::string& drawCall = good.calls[drawBitmaps[size_t(picture.drawIndex)]];
		std::vector<std::string> expected = good.calls;
		if (GetParam().boxBlack)
			expected.erase(expected.begin() + long(drawBitmaps[size_t(picture.drawIndex)]));
		EXPECT_EQ(bad.calls, expected) << "the drawing calls differ beyond " << drawCall;

		const std::optional<PixelRect> place = PlaceOf(drawCall);
		ASSERT_TRUE(place);
		const BRect bounds = good.screen->Bounds();
		ASSERT_EQ(bad.screen->Bounds(), bounds);
		const int width = int(bounds.Width()) + 1, height = int(bounds.Height()) + 1;
		int differing = 0;
		std::string first;
		for (int y = 0; y < height; y++) {
			for (int x = 0; x < width; x++) {
				const uint32 seen = bad.screen->Pixels()[size_t(y) * size_t(width) + size_t(x)];
				const uint32 goodPixel = good.screen->Pixels()[size_t(y) * size_t(width) + size_t(x)];
				const bool inBox = GetParam().boxBlack && place->Contains(x, y);
				const uint32 wanted = inBox ? 0xff000000u : goodPixel;
				if (seen != wanted && differing++ == 0) {
					char text[96];
					std::snprintf(text, sizeof text, "(%d, %d): %08x, not %08x", x, y, seen, wanted);
					first = text;
				}
			}
		}
		EXPECT_EQ(differing, 0) << differing << " pixels differ from the good card with the box "
								<< (GetParam().boxBlack ? "black" : "as it was") << "; first at "
								<< first;

		// However large the file or what it claims, the program takes no more memory than
		// with the good picture: at most a picture within the budget, 16 MiB, more.
		std::printf("%s, %s: peak %lld KiB, %lld KiB with the good pictures\n",
			GetParam().name, picture.file, (long long)bad.result.peakKiB,
			(long long)good.result.peakKiB);
		if (!kSanitized) {
			EXPECT_LE(bad.result.peakKiB, good.result.peakKiB + kMemoryBoundKiB);
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Spoilt, BadPicturesTest, testing::ValuesIn(kCases),
	[](const auto& info) { return std::string(info.param.name); });

}  // namespace
