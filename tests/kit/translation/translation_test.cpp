// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <Bitmap.h>
#include <TranslationUtils.h>
#include <TranslatorRoster.h>

#include "TestWindow.h"

namespace {

namespace fs = std::filesystem;

// Checks what BTranslationUtils::GetBitmap returns for good, broken and endless files, where it
// looks for a relative path, and how DrawBitmap places and blends the result on the screen. The
// table-driven tests walk constant arrays in which a width of 0 stands for a null bitmap. The
// caller owns what GetBitmap returns, so the tests put it into a smart pointer at once. The lookup
// tests change the process's current folder and write beside the executable, so their fixture has
// to restore the one and clear the other.
const std::string kPictures = PLAVORA_FIXTURES "/pictures/";

// Pixels are compared as 0xAARRGGBB words with alpha in the top byte, so opaque black is
// 0xff000000, not 0.
constexpr uint32 kWhite = 0xffffffffu;
constexpr uint32 kBlack = 0xff000000u;

// Red, green, blue; half-transparent white, transparent black, opaque #123456.
const std::vector<uint32> kSixPixels = {
	0xffff0000u, 0xff00ff00u, 0xff0000ffu, 0x80ffffffu, 0x00000000u, 0xff123456u};

struct PictureCase {
	const char* file;
	int32 width;  // 0: no bitmap
	int32 height;
	// Row after row from the top, width * height of them without padding; empty when no bitmap is
	// expected.
	std::vector<uint32> pixels;
};

// The same six pixels must come out of several PNG forms. In rgb8_trns.png the fourth is opaque
// white instead, since a colour key makes a pixel either wholly transparent or not at all. Grey
// levels are stretched over the full byte: the 2-bit levels 0, 1, 2 and 3 become 0x00, 0x55, 0xaa
// and 0xff.
const std::array kPictureCases = {
	PictureCase{"rgba8.png", 3, 2, kSixPixels},
	PictureCase{"rgba16_interlaced.png", 3, 2, kSixPixels},
	PictureCase{"palette4_trns.png", 3, 2, kSixPixels},
	PictureCase{"rgb8_trns.png", 3, 2,
		{0xffff0000u, 0xff00ff00u, 0xff0000ffu, kWhite, 0x00000000u, 0xff123456u}},
	PictureCase{"gray1.png", 9, 1,
		{kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kBlack, kWhite}},
	PictureCase{"gray2_interlaced.png", 5, 3,
		{kBlack, 0xff555555u, 0xffaaaaaau, kWhite, kBlack,
		 0xff555555u, 0xffaaaaaau, kWhite, kBlack, 0xff555555u,
		 0xffaaaaaau, kWhite, kBlack, 0xff555555u, 0xffaaaaaau}},
	PictureCase{"gray_alpha8.png", 3, 1, {0xff404040u, 0x80c0c0c0u, 0x00ffffffu}},
	PictureCase{"missing.png", 0, 0, {}},
	PictureCase{"empty.png", 0, 0, {}},
	PictureCase{"truncated.png", 0, 0, {}},
	PictureCase{"no_end.png", 0, 0, {}},
	PictureCase{"not_png.png", 0, 0, {}},
	PictureCase{"huge_header.png", 0, 0, {}},  // claims 100000 x 100000
	PictureCase{"directory.png", 0, 0, {}},
	PictureCase{"dev_zero.png", 0, 0, {}},  // a symlink to /dev/zero
};

TEST(GetBitmapTest, OnlyCompletePngPicturesWithinTheLimitsGiveABitmap)
{
	for (const PictureCase& testCase : kPictureCases) {
		SCOPED_TRACE(testCase.file);
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(
			(kPictures + testCase.file).c_str(), BTranslatorRoster::Default()));
		if (testCase.width == 0) {
			EXPECT_EQ(bitmap, nullptr);
			continue;
		}
		// ASSERT rather than EXPECT, because the lines below dereference the pointer; a failure
		// here ends the whole test, later cases included.
		ASSERT_NE(bitmap, nullptr);
		EXPECT_EQ(bitmap->ColorSpace(), B_RGBA32);
		// BRect's edges are inclusive: a 3 x 2 picture spans 0, 0 to 2, 1.
		EXPECT_EQ(bitmap->Bounds(), BRect(0, 0, testCase.width - 1, testCase.height - 1));
		const std::vector<uint32> pixels(
			bitmap->Pixels(), bitmap->Pixels() + testCase.width * testCase.height);
		EXPECT_EQ(pixels, testCase.pixels);
	}
}

// The fuzzer's seeds that carry ancillary chunks (tests/fuzz/make_chunk_seeds.py): text,
// profiles, animation, private chunks, chunks after the pixels, a palette with its chunks.
// The decoder reads past every one of them to the same six pixels.
TEST(GetBitmapTest, AncillaryChunksLeaveThePixelsAsTheyAre)
{
	const fs::path seeds = fs::path(PLAVORA_FIXTURES) / ".." / "fuzz" / "corpus" / "get_bitmap";
	int count = 0;
	for (const auto& entry : fs::directory_iterator(seeds)) {
		// Searching backwards from position 0 can match only at the start, so this keeps just the
		// names that begin with the prefix.
		if (entry.path().filename().string().rfind("chunk_", 0) != 0)
			continue;
		SCOPED_TRACE(entry.path().filename().string());
		count++;
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(entry.path().c_str()));
		ASSERT_NE(bitmap, nullptr);
		// The size has to be right before exactly six pixels are read below.
		ASSERT_EQ(bitmap->Bounds(), BRect(0, 0, 2, 1));
		EXPECT_EQ(std::vector<uint32>(bitmap->Pixels(), bitmap->Pixels() + 6), kSixPixels);
	}
	// Without this, an empty folder would let the test pass with nothing decoded.
	EXPECT_GE(count, 14) << "seeds missing from " << seeds;
}

TEST(GetBitmapTest, FifosAndDevicesGiveNoBitmapWithoutWaiting)
{
	// The process id keeps test runs going on at the same time out of each other's folders.
	const fs::path folder =
		fs::path(testing::TempDir()) / ("plavora-fifo-" + std::to_string(getpid()));
	fs::create_directories(folder);
	const fs::path fifo = folder / "picture.png";
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	for (const std::string& path : {fifo.string(), std::string("/dev/zero")}) {
		SCOPED_TRACE(path);
		// Reading on another thread lets the test time it. A future from std::async waits for its
		// thread when destroyed, so a reader stuck on the FIFO would hang the test even after the
		// failure is noted; that is why a writer is opened below.
		auto reading = std::async(std::launch::async, [path] {
			return std::unique_ptr<BBitmap>(BTranslationUtils::GetBitmap(path.c_str()));
		});
		if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
			ADD_FAILURE() << "GetBitmap waits on a FIFO";
			// A writer lets a reader blocked in open go on, to the end of the empty FIFO.
			close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
		}
		EXPECT_EQ(reading.get(), nullptr);
	}
	fs::remove_all(folder);
}

// Where a relative path may be found: the current folder, beside the executable, and the
// installed program's share folder.
enum Place { kCurrentFolder, kExecutableFolder, kShareFolder, kPlaces };

struct LookupCase {
	const char* name;
	// Indexed by Place.
	std::array<const char*, kPlaces> pictures;  // the fixture put in each place, or null
	int32 width;  // of the bitmap expected, 0 for none
};

// The width shows which file was read: gray1.png is 9 wide, the other two good ones 3. In
// CurrentFolderFirst a width of 3 proves that the picture beside the executable was passed over.
const std::array kLookupCases = {
	LookupCase{"BesideTheExecutable", {nullptr, "gray1.png", nullptr}, 9},
	LookupCase{"InTheShareFolder", {nullptr, nullptr, "gray_alpha8.png"}, 3},
	LookupCase{"CurrentFolderFirst", {"rgba8.png", "gray1.png", "gray_alpha8.png"}, 3},
	LookupCase{"ExecutableFolderBeforeShare", {nullptr, "gray1.png", "gray_alpha8.png"}, 9},
	LookupCase{"Nowhere", {nullptr, nullptr, nullptr}, 0},
	// Found but broken: the first folder holding the name decides, whatever its file is like.
	LookupCase{"AnEmptyFileHereHidesTheProgramsOne", {"empty.png", "gray1.png", nullptr}, 0},
	LookupCase{"ATruncatedFileHereHidesTheProgramsOne", {"truncated.png", "gray1.png", nullptr}, 0},
	LookupCase{"ABrokenFileBesideTheProgramHidesTheShareOne",
		{nullptr, "not_png.png", "gray_alpha8.png"}, 0},
};

class GetBitmapLookupTest : public testing::Test {
protected:
	void SetUp() override
	{
		// Must be read before the current folder is changed below, or TearDown would return to the
		// wrong one.
		fSavedFolder = fs::current_path();
		fRoots[kCurrentFolder] = fs::path(testing::TempDir()) / ("plavora-cwd-" + fUnique);
		fRoots[kExecutableFolder] = fs::path(PLAVORA_BIN_DIR);
		fRoots[kShareFolder] = fs::path(PLAVORA_BIN_DIR) / ".." / "share" / "plavora";
		fs::create_directories(fRoots[kCurrentFolder]);
		fs::current_path(fRoots[kCurrentFolder]);
	}

	void TearDown() override
	{
		// Leave the temporary folder before it is deleted.
		fs::current_path(fSavedFolder);
		RemovePictures();
		fs::remove_all(fRoots[kCurrentFolder]);
		// Only folders left empty go, so an installed share folder stays.
		std::error_code ignored;
		// A folder that still holds something makes remove fail, and the error_code overload keeps
		// that from throwing. The inner folder goes first, since its parent can be empty only
		// after it.
		fs::remove(fRoots[kShareFolder], ignored);
		fs::remove(fRoots[kShareFolder].parent_path(), ignored);
	}

	// Needs the places cleared by RemovePictures first: copy_file throws when its target exists.
	void PutPictures(const std::array<const char*, kPlaces>& pictures)
	{
		for (int place = 0; place < kPlaces; place++) {
			if (pictures[place] == nullptr)
				continue;
			const fs::path target = fRoots[place] / RelativePath();
			fs::create_directories(target.parent_path());
			fs::copy_file(kPictures + pictures[place], target);
		}
	}

	// Deletes just this process's own Screens folder under each root, never the root itself. A
	// folder that isn't there is no error, so it may be called before anything was put.
	void RemovePictures()
	{
		for (const fs::path& root : fRoots)
			fs::remove_all(root / RelativePath().parent_path());
	}

	// Like "Screens/Main_Colorfade_1600x1200.png", in a folder no one else uses.
	fs::path RelativePath() const { return fs::path("Screens-" + fUnique) / "picture.png"; }

	const std::string fUnique = "lookup-" + std::to_string(getpid());
	fs::path fSavedFolder;
	std::array<fs::path, kPlaces> fRoots;
};

TEST_F(GetBitmapLookupTest, RelativePathsAreFoundInTheCurrentThenTheProgramsFolders)
{
	for (const LookupCase& testCase : kLookupCases) {
		SCOPED_TRACE(testCase.name);
		// The cases share the same three places. A picture left by the case before would make
		// copy_file fail, or be found by the case that expects none.
		RemovePictures();
		PutPictures(testCase.pictures);
		std::unique_ptr<BBitmap> bitmap(BTranslationUtils::GetBitmap(RelativePath().c_str()));
		if (testCase.width == 0) {
			EXPECT_EQ(bitmap, nullptr);
			continue;
		}
		ASSERT_NE(bitmap, nullptr);
		// Width() is right minus left, one less than the number of pixel columns.
		EXPECT_EQ(bitmap->Bounds().Width() + 1, testCase.width);
	}
}

TEST(DrawBitmapTest, PicturePixelsLandFromTheRoundedPointBlendedOverTheViewColour)
{
	// Shared, because the lambdas below hold copies of the pointer and the bitmap must live as
	// long as the view may draw it.
	std::shared_ptr<BBitmap> bitmap(
		BTranslationUtils::GetBitmap((kPictures + "rgba8.png").c_str()));
	ASSERT_NE(bitmap, nullptr);
	constexpr rgb_color kViewColour = {0x20, 0x40, 0x60, 255};
	const BRect viewFrame(10, 20, 39, 39);
	// 3.5 + 0.5 and 7.49 + 0.5 floor to 4 and 7 in the view, which is 14, 27 on screen.
	const BPoint where(3.5f, 7.49f);
	constexpr int32 kLeft = 14, kTop = 27;

	AppRunner runner(48, 48);
	BWindow* window = nullptr;
	RunWindowApp(runner,
		[bitmap, viewFrame, where, kViewColour] {
			auto* made = new BWindow(BRect(0, 0, 47, 47), "Picture", B_BORDERED_WINDOW,
				B_NOT_RESIZABLE);
			auto* view = new ScriptedView(viewFrame, "Picture View",
				[bitmap, where](BView* view) { view->DrawBitmap(bitmap.get(), where); });
			view->SetViewColor(kViewColour);
			made->AddChild(view);
			return made;
		},
		&window);
	// The screenshot is worth comparing only once the window has been shown and drawn.
	ASSERT_TRUE(runner.WaitForIdle());
	const kit::Surface screen = runner.Display().Screenshot();

	// Half-transparent white over the view colour is half-way between them; transparent
	// black leaves the view colour.
	const std::array<uint32, 6> picture = {
		0xff0000u, 0x00ff00u, 0x0000ffu, 0x90a0b0u, 0x204060u, 0x123456u};
	int wrong = 0;
	// Walks the whole view, not just the picture, so that a pixel drawn outside the 3 x 2 box is
	// caught too.
	for (int32 y = int32(viewFrame.top); y <= int32(viewFrame.bottom); y++) {
		for (int32 x = int32(viewFrame.left); x <= int32(viewFrame.right); x++) {
			const bool inPicture = x >= kLeft && x < kLeft + 3 && y >= kTop && y < kTop + 2;
			const uint32 expected =
				inPicture ? picture[(y - kTop) * 3 + (x - kLeft)] : 0x204060u;
			// Drops the top byte; only the colour is compared.
			const uint32 actual = screen.At(x, y) & 0xffffffu;
			bool close = true;
			// Each channel may be off by one, to leave room for rounding in the blend. For red,
			// (0xff * 128 + 0x20 * 127) / 255 is about 143.9, so both 0x8f and 0x90 pass.
			for (int shift : {0, 8, 16}) {
				const int difference =
					int((actual >> shift) & 0xff) - int((expected >> shift) & 0xff);
				close = close && std::abs(difference) <= 1;
			}
			// Counts each bad pixel but describes only the first, so a shifted picture doesn't
			// flood the output.
			if (!close && wrong++ == 0)
				ADD_FAILURE() << "first bad pixel at (" << x << ", " << y << "): " << std::hex
							  << actual << " instead of " << expected;
		}
	}
	EXPECT_EQ(wrong, 0) << "pixels wrong";
}

}  // namespace
