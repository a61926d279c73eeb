// SPDX-License-Identifier: MIT
#include <array>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include <Bitmap.h>
#include <HeadlessDisplay.h>
#include <PngWriter.h>

#include "PlavoraTest.h"

namespace {

// Checks the program's main screen: where its buttons sit, the resolution text it builds at the
// start, the pictures it loads, and that an unhandled button leaves the screen as it was. Each
// test starts the program at a given display size and then looks at the window's main view, mostly
// through its fields. Tests that try several sizes quit the program and drop its runner at the end
// of each pass, so the next pass starts a new one. The picture tests also write small PNG files to
// a scratch folder and make it the current folder before the start, because that is where the
// program looks first.
struct Corner {
	const char* name;
	// The expected corners are compared exactly, so they are written as the float nearest to the
	// grid value. At 1600 wide a column is 1599 / 16 = 99.9375, so 4 columns plus 4 is 403.75; at
	// 1024 it is 1023 / 16 = 63.9375, which gives 259.75.
	float x1600, y1600;
	float x1024, y1024;
};

// Worked out by hand from the grid: 4 columns in plus 4, 84, ...; 8 rows down plus 4 or 31;
// the last row 12 columns in less 364, 284, 164, 84 and 10 rows down less 28.
constexpr Corner kCorners[] = {
	{"Geometry", 403.75f, 803.33331298828125f, 259.75f, 515.33331298828125f},
	{"Color", 483.75f, 803.33331298828125f, 339.75f, 515.33331298828125f},
	{"Focus", 563.75f, 803.33331298828125f, 419.75f, 515.33331298828125f},
	{"BrightContrast", 643.75f, 803.33331298828125f, 499.75f, 515.33331298828125f},
	{"Convergence", 765.75f, 803.33331298828125f, 621.75f, 515.33331298828125f},
	{"Resolution", 403.75f, 830.33331298828125f, 259.75f, 542.33331298828125f},
	{"Moire", 483.75f, 830.33331298828125f, 339.75f, 542.33331298828125f},
	{"Readability", 563.75f, 830.33331298828125f, 419.75f, 542.33331298828125f},
	{"Jumping", 643.75f, 830.33331298828125f, 499.75f, 542.33331298828125f},
	{"Sound", 723.75f, 830.33331298828125f, 579.75f, 542.33331298828125f},
	{"Media", 835.25f, 971.16668701171875f, 403.25f, 611.16668701171875f},
	{"Screen", 915.25f, 971.16668701171875f, 483.25f, 611.16668701171875f},
	{"About", 1035.25f, 971.16668701171875f, 603.25f, 611.16668701171875f},
	{"Quit", 1115.25f, 971.16668701171875f, 683.25f, 611.16668701171875f},
};

TEST_F(PlavoraTest, FourteenButtonsInOrderAtTheirCornersAtBothSizes)
{
	for (bool large : {true, false}) {
		StartPlavora(large ? 1600 : 1024, large ? 1200 : 768);
		MainView* main = fAppWindow->fMainView;
		fAppWindow->Lock();
		// A wrong count ends the test here, before the loop asks for a child that does not exist.
		// The child's index is also its place in kCorners, so reordering the buttons means
		// reordering the table.
		ASSERT_EQ(main->CountChildren(), int32(std::size(kCorners)));
		for (size_t i = 0; i < std::size(kCorners); i++) {
			BView* button = main->ChildAt(int32(i));
			EXPECT_STREQ(button->Name(), kCorners[i].name);
			const BPoint corner(large ? kCorners[i].x1600 : kCorners[i].x1024,
				large ? kCorners[i].y1600 : kCorners[i].y1024);
			EXPECT_EQ(button->Frame().LeftTop(), corner) << button->Name();
			EXPECT_NE(button->Frame().Height(), 0) << "resized to its preferred size";
			EXPECT_EQ(button->Flags(), B_WILL_DRAW | B_NAVIGABLE);
			EXPECT_EQ(button->ResizingMode(), uint32(B_FOLLOW_LEFT | B_FOLLOW_TOP));
		}
		EXPECT_EQ(main->fBrightContrastButton->Label(), std::string("Brightness/Contrast"));
		EXPECT_EQ(main->fAboutButton->Message()->what, uint32(B_ABOUT_REQUESTED));
		fAppWindow->Unlock();
		// The program must have quit before its runner is dropped, and both must happen before the
		// next pass starts it at the other size.
		ASSERT_TRUE(fRunner->Quit());
		fRunner.reset();
	}
}

// The odd size 801x599 is there so that a text picked from a list of usual modes would not pass.
TEST_F(PlavoraTest, ResolutionTextIsBuiltOnceFromTheStartingMode)
{
	struct Mode {
		int32 width, height;
		const char* text;
	};
	constexpr Mode kModes[] = {
		{1600, 1200, "1600.00x1200.00 Pixels, "},
		{1024, 768, "1024.00x768.00 Pixels, "},
		{801, 599, "801.00x599.00 Pixels, "},
	};
	for (const Mode& mode : kModes) {
		StartPlavora(mode.width, mode.height);
		// The mode changes after the start, and the two messages then open the colour screen and
		// go back from its page one to the main screen. A text or frame worked out again on return
		// would show 640x480 and fail.
		Display().SetMode(640, 480, B_RGB16);
		Post(kColorCommand);
		Post(kPreviousPageCommand, kColorScreenID);
		ASSERT_TRUE(WaitForIdle());
		fAppWindow->Lock();
		EXPECT_STREQ(fAppWindow->fMainView->fResolutionText.String(), mode.text);
		// A BRect includes its right and bottom edges, so 1600 pixels run from 0 to 1599.
		EXPECT_EQ(fAppWindow->fMainView->fScreenFrame,
			BRect(0, 0, float(mode.width - 1), float(mode.height - 1)));
		EXPECT_EQ(fAppWindow->Frame(), BRect(0, 0, float(mode.width - 1), float(mode.height - 1)));
		fAppWindow->Unlock();
		ASSERT_TRUE(fRunner->Quit());
		fRunner.reset();
	}
}

// A Screens folder in a scratch directory, each picture a different size so we can tell them
// apart, and the program run from there.
class PictureChoiceTest : public PlavoraTest {
protected:
	// The program is not started here: each test does that itself, once the scratch folder is the
	// current one.
	void SetUp() override
	{
		fPrevious = std::filesystem::current_path();
		// The process id keeps test processes running side by side out of each other's folders.
		fFolder = std::filesystem::temp_directory_path()
			/ ("plavora-pictures-" + std::to_string(getpid()));
		std::filesystem::create_directories(fFolder / "Screens");
		// The width tells which screen size a loaded picture belongs to, 10 for 1600x1200 up to 13
		// for 1024x768, and the height tells the kind, 3 for Colorfade and 4 for Brightness.
		int32 width = 10;
		for (const char* size : {"1600x1200", "1280x1024", "1152x864", "1024x768"}) {
			WritePicture("Main_Colorfade_" + std::string(size) + ".png", width, 3);
			WritePicture("Main_Brightness_" + std::string(size) + ".png", width, 4);
			width++;
		}
		std::filesystem::current_path(fFolder);
	}

	void TearDown() override
	{
		// The base class cleans up first, while the folder still exists; the current folder is
		// then put back before the scratch one is deleted.
		PlavoraTest::TearDown();
		std::filesystem::current_path(fPrevious);
		std::filesystem::remove_all(fFolder);
	}

	void WritePicture(const std::string& name, int32 width, int32 height)
	{
		kit::Surface picture;
		picture.Resize(width, height, 0xff336699u);
		ASSERT_EQ(kit::WriteSurfacePNG(picture, (fFolder / "Screens" / name).c_str()), B_OK);
	}

	std::filesystem::path fPrevious;
	std::filesystem::path fFolder;
};

TEST_F(PictureChoiceTest, TheScreenWidthAloneChoosesThePictures)
{
	struct Choice {
		int32 width, height;
		int32 pictureWidth;  // 0: no pictures
	};
	// The first four are the sizes the pictures are named after. 1280x960 and 1600x900 match only
	// in width and still get pictures, while 800 and 1920 match no width and get none.
	constexpr Choice kChoices[] = {
		{1600, 1200, 10}, {1280, 1024, 11}, {1152, 864, 12}, {1024, 768, 13},
		{1280, 960, 11}, {1600, 900, 10}, {800, 600, 0}, {1920, 1080, 0},
	};
	for (const Choice& choice : kChoices) {
		SCOPED_TRACE(std::to_string(choice.width) + "x" + std::to_string(choice.height));
		StartPlavora(choice.width, choice.height);
		const MainView* main = fAppWindow->fMainView;
		if (choice.pictureWidth == 0) {
			EXPECT_EQ(main->fColorfadeBitmap, nullptr);
			EXPECT_EQ(main->fBrightnessBitmap, nullptr);
		} else {
			ASSERT_NE(main->fColorfadeBitmap, nullptr);
			ASSERT_NE(main->fBrightnessBitmap, nullptr);
			// Bounds are inclusive, so a picture 10 wide and 3 high reads as 0, 0, 9, 2.
			EXPECT_EQ(main->fColorfadeBitmap->Bounds(), BRect(0, 0, choice.pictureWidth - 1, 2));
			EXPECT_EQ(main->fBrightnessBitmap->Bounds(), BRect(0, 0, choice.pictureWidth - 1, 3));
		}
		ASSERT_TRUE(fRunner->Quit());
		fRunner.reset();
	}
}

// The current folder comes first; a picture missing there is taken from beside the program.
TEST_F(PictureChoiceTest, APictureMissingHereComesFromTheProgramsFolder)
{
	// Only one of the pair is removed, which shows that each picture is looked for on its own:
	// Brightness must still be the scratch one, 13 by 4.
	std::filesystem::remove(fFolder / "Screens" / "Main_Colorfade_1024x768.png");
	StartPlavora(1024, 768);
	const BBitmap* colorfade = fAppWindow->fMainView->fColorfadeBitmap;
	const BBitmap* brightness = fAppWindow->fMainView->fBrightnessBitmap;
	ASSERT_NE(brightness, nullptr);
	EXPECT_EQ(brightness->Bounds(), BRect(0, 0, 12, 3));
	// The program's own pictures may not be there, and then the bitmap has to be null. Where they
	// are, a width above 100 rules out the 13-pixel scratch picture.
	if (std::filesystem::exists(PLAVORA_BIN_DIR "/Screens/Main_Colorfade_1024x768.png")) {
		ASSERT_NE(colorfade, nullptr);
		EXPECT_GT(colorfade->Bounds().Width(), 100);
	} else {
		EXPECT_EQ(colorfade, nullptr);
	}
}

TEST_F(PlavoraTest, PressingAnUnhandledButtonChangesNothingOnScreen)
{
	StartPlavora(1024, 768);
	const kit::Surface before = Display().Screenshot();
	fAppWindow->Lock();
	BButton* focus = fAppWindow->fMainView->fFocusButton;
	// The point is in window coordinates but is used as a screen position, which works because the
	// window's frame starts at 0, 0.
	const BPoint centre = focus->ConvertToWindow(BPoint(focus->Bounds().Width() / 2, 5));
	fAppWindow->Unlock();
	Display().MouseDown(centre, B_PRIMARY_MOUSE_BUTTON);
	// Moved off the button before release: nothing is posted; the look returns to normal.
	Display().MouseUp(BPoint(2, 2), 0);
	ASSERT_TRUE(WaitForIdle());
	// This time the release is on the button too, so the press counts as a full click.
	Display().Click(centre, B_PRIMARY_MOUSE_BUTTON);
	ASSERT_TRUE(WaitForIdle());
	EXPECT_EQ(ShownView(), fAppWindow->fMainView);
	EXPECT_TRUE(Display().Screenshot().pixels == before.pixels);
}

}  // namespace
