// SPDX-License-Identifier: MIT
#include "MainView.h"

#include <AppDefs.h>
#include <Button.h>
#include <TranslationUtils.h>

#include "Commands.h"

namespace {

// Sets up the main screen: it picks the two test card pictures for the screen width, places the
// buttons over the card and prepares the resolution part of the info line. The constructor stores
// the screen frame first, and all three steps work from that stored copy. Each button carries a
// message with its command. Drawing later uses the bitmaps and joins the resolution text to the
// colour depth.
struct PicturePair {
	// Compared with the frame's right edge, one less than the width because edges are inclusive:
	// 1600 pixels give 1599.
	float right;
	const char* colorfade;
	const char* brightness;
};

// Only the width decides; a 1280 x 960 screen gets the 1280 x 1024 pictures.
constexpr PicturePair kPictures[] = {
	{1599, "Screens/Main_Colorfade_1600x1200.png", "Screens/Main_Brightness_1600x1200.png"},
	{1279, "Screens/Main_Colorfade_1280x1024.png", "Screens/Main_Brightness_1280x1024.png"},
	{1151, "Screens/Main_Colorfade_1152x864.png", "Screens/Main_Brightness_1152x864.png"},
	{1023, "Screens/Main_Colorfade_1024x768.png", "Screens/Main_Brightness_1024x768.png"},
};

}  // namespace

MainView::MainView(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
	: BView(frame, name, resizingMode, flags),
	  fColorfadeBitmap(nullptr),
	  fBrightnessBitmap(nullptr),
	  fScreenFrame(),
	  fBarRect(),
	  fScreen(B_MAIN_SCREEN_ID)
{
	SetViewColor(0, 0, 0, 255);
	// Must come before the three calls below; with the default frame no picture would match and
	// the buttons would be placed from a right edge of -1.
	fScreenFrame = fScreen.Frame();
	LoadPictures();
	AddButtons();
	BuildResolutionText();
}

MainView::~MainView()
{
}

// The match is exact. A width without an entry leaves both pointers null, and Draw then leaves
// those boxes black.
void MainView::LoadPictures()
{
	for (const PicturePair& pair : kPictures) {
		if (fScreenFrame.right != pair.right)
			continue;
		fColorfadeBitmap = BTranslationUtils::GetBitmap(pair.colorfade);
		fBrightnessBitmap = BTranslationUtils::GetBitmap(pair.brightness);
		return;
	}
}

// The panel sits on the card's grid: the first two rows 4 pixels right of the fourth vertical
// line, the last row left of the twelfth; the arithmetic keeps its grouping, in double.
void MainView::AddButtons()
{
	// On a 1024 x 768 screen R is 1023 and B is 767, so left is 255.75 and row1 about 511.33,
	// which puts the Geometry button at about (259.75, 515.33).
	const double R = fScreenFrame.right;
	const double B = fScreenFrame.bottom;
	const double left = R * 0.0625 * 4;
	const double right = R * 0.0625 * 12;
	const double row1 = B / 12 * 8;
	const double row3 = B / 12 * 10;

	fGeometryButton = AddButton("Geometry", "Geometry", kGeometryCommand, left + 4, row1 + 4);
	fColorButton = AddButton("Color", "Color", kColorCommand, left + 84, row1 + 4);
	fFocusButton = AddButton("Focus", "Focus", kFocusCommand, left + 164, row1 + 4);
	fBrightContrastButton = AddButton("BrightContrast", "Brightness/Contrast",
		kBrightContrastCommand, left + 244, row1 + 4);
	fConvergenceButton = AddButton("Convergence", "Convergence", kConvergenceCommand, left + 366,
		row1 + 4);
	fResolutionButton = AddButton("Resolution", "Resolution", kResolutionCommand, left + 4,
		row1 + 31);
	fMoireButton = AddButton("Moire", "Moire", kMoireCommand, left + 84, row1 + 31);
	fReadabilityButton = AddButton("Readability", "Readability", kReadabilityCommand, left + 164,
		row1 + 31);
	fJumpingButton = AddButton("Jumping", "Jumping", kJumpingCommand, left + 244, row1 + 31);
	fSoundButton = AddButton("Sound", "Sound", kSoundCommand, left + 324, row1 + 31);
	// This row is placed from its right end, so its offsets are subtracted: with R at 1023, right
	// is 767.25 and Media starts at 403.25.
	fMediaButton = AddButton("Media", "Media", kMediaCommand, right - 364, row3 - 28);
	fScreenButton = AddButton("Screen", "Screen", kScreenCommand, right - 284, row3 - 28);
	fAboutButton = AddButton("About", "About", B_ABOUT_REQUESTED, right - 164, row3 - 28);
	fQuitButton = AddButton("Quit", "Quit", kQuitCommand, right - 84, row3 - 28);
}

// Only the position of the frame lasts, as ResizeToPreferred replaces its size. The button owns
// the message and the view owns the button once it is added, so the returned pointer must not be
// deleted while the button is attached.
BButton* MainView::AddButton(const char* name, const char* label, uint32 command, float x, float y)
{
	const BRect frame = BRect(0, 0, 115, 0).OffsetToCopy(x, y);
	BMessage* message = new BMessage(command);
	BButton* button = new BButton(frame, name, label, message, B_FOLLOW_LEFT | B_FOLLOW_TOP,
		B_WILL_DRAW | B_NAVIGABLE);
	button->ResizeToPreferred();
	AddChild(button);
	return button;
}

void MainView::BuildResolutionText()
{
	// Cleared first because << appends. Adding 1 turns an inclusive edge into a pixel count, 1023
	// into 1024; BuildInfoText later strips the ".00" of the float format.
	fResolutionText = "";
	fResolutionText << float(fScreenFrame.right + 1) << "x" << float(fScreenFrame.bottom + 1)
		<< " Pixels, ";
}
