// SPDX-License-Identifier: MIT
#pragma once

#include <Rect.h>
#include <Screen.h>
#include <String.h>
#include <View.h>

// Declares the view that shows the test card and carries the button panel. The frame, bitmaps and
// resolution text are prepared at construction, while the colour depth and info line are rebuilt
// on each draw.
class BBitmap;
class BButton;

// The main screen: the test card with the button panel in front of it.
class MainView : public BView {
public:
	MainView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
	~MainView() override;

	void Draw(BRect updateRect) override;

	BBitmap* fColorfadeBitmap;
	BBitmap* fBrightnessBitmap;
	BButton* fGeometryButton;
	BButton* fBrightContrastButton;
	BButton* fColorButton;
	BButton* fAboutButton;
	BButton* fConvergenceButton;
	BButton* fFocusButton;
	BButton* fResolutionButton;
	BButton* fMediaButton;
	BButton* fMoireButton;
	BButton* fReadabilityButton;
	BButton* fJumpingButton;
	BButton* fSoundButton;
	BButton* fScreenButton;
	BButton* fQuitButton;
	// Read once at construction; the boxes and bars ask fScreen again instead.
	BRect fScreenFrame;
	// Overwritten for each colour bar, so after a draw it holds the last one.
	BRect fBarRect;
	BScreen fScreen;
	BString fResolutionText;
	BString fColorDepthText;
	BString fInfoText;
	float fGridX;
	float fGridY;
	float fGridStepX;
	float fGridStepY;

private:
	void LoadPictures();
	void AddButtons();
	BButton* AddButton(const char* name, const char* label, uint32 command, float x, float y);
	void BuildResolutionText();

	// The inset comes off both sides; the offsets move the top down and the bottom up.
	void FillBox(double inset, double topOffset, double bottomOffset);
	void DrawTitle(double u, double v);
	void DrawColorBars(double u, double v);
	// Must run before DrawInfoLine, which measures and draws the text built here.
	void BuildInfoText();
	void DrawInfoLine(double u, double v);
};
