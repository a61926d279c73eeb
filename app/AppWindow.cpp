// SPDX-License-Identifier: MIT
#include "AppWindow.h"

#include <Alert.h>
#include <AppDefs.h>
#include <Application.h>
#include <InterfaceDefs.h>
#include <Roster.h>

#include "ColorView.h"
#include "Commands.h"
#include "GeometryView.h"
#include "MainView.h"
#include "MoireView.h"

namespace {

const char* const kAboutText =
	"Plavora 0.1\n"
	"\n"
	"Copyright 2026 The Plavora developers\n"
	"Contact: plavora@example.org\n"
	"\n"
	"Navigate the screens with the left and right mouse buttons.\n"
	"\n"
	"Note: Plavora does nothing to your monitor. It cannot harm or change any monitor related "
	"settings!";

struct PageRange {
	int32 screenID;
	int32 lastPage;
};

constexpr PageRange kPageRanges[] = {
	{kGeometryScreenID, 4},
	{kColorScreenID, 5},
	{kMoireScreenID, 4},
};

}  // namespace

AppWindow::AppWindow(BRect frame)
	: BWindow(frame, "Plavora", B_BORDERED_WINDOW, B_NOT_RESIZABLE | B_NOT_ZOOMABLE,
		B_CURRENT_WORKSPACE),
	  // Never read before a test screen is entered or a click is handled; zero all the same,
	  // so a click without "screen_id" as the very first message reads a defined value.
	  fPage(0),
	  fScreenID(0)
{
	fMainView = new MainView(Bounds(), "Main View", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	AddChild(fMainView);
	fColorView = new ColorView(Bounds(), "Color View", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fGeometryView = new GeometryView(Bounds(), "Geometry View", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
	fMoireView = new MoireView(Bounds(), "Moire View", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
}

AppWindow::~AppWindow()
{
}

// Escape is taken ahead of the focused view: with a button focused it still leaves.
void AppWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == B_KEY_DOWN) {
		const char* bytes = "";
		message->FindString("bytes", &bytes);
		if (bytes[0] == B_ESCAPE && bytes[1] == '\0') {
			EscapePressed();
			return;
		}
	}
	BWindow::DispatchMessage(message, handler);
}

void AppWindow::MessageReceived(BMessage* message)
{
	switch (message->what) {
		case kGeometryCommand:
			EnterTestScreen(fGeometryView);
			break;
		case kColorCommand:
			EnterTestScreen(fColorView);
			break;
		case kMoireCommand:
			EnterTestScreen(fMoireView);
			break;
		case kNextPageCommand:
			TurnPage(message, +1);
			break;
		case kPreviousPageCommand:
			TurnPage(message, -1);
			break;
		case kMediaCommand:
			be_roster->Launch("application/x-vnd.Be.MediaPrefs", NULL, NULL);
			break;
		case kScreenCommand:
			be_roster->Launch("application/x-vnd.Be-SCRN", NULL, NULL);
			break;
		case B_ABOUT_REQUESTED:
			ShowAbout();
			break;
		case kQuitCommand:
			QuitRequested();
			break;
		default:
			BWindow::MessageReceived(message);
	}
}

bool AppWindow::QuitRequested()
{
	be_app->PostMessage(B_QUIT_REQUESTED);
	return true;
}

// A button message queued behind another one that already left the main screen is dropped:
// only one screen is ever attached.
void AppWindow::EnterTestScreen(BView* testScreen)
{
	if (fMainView->Window() != this)
		return;
	fPage = 1;
	RemoveChild(fMainView);
	AddChild(testScreen);
}

void AppWindow::TurnPage(BMessage* message, int32 step)
{
	// A click queued before its test screen was left names a screen that is no longer shown;
	// it must neither switch screens nor turn the page of the screen shown now.
	int32 named = fScreenID;
	message->FindInt32("screen_id", &named);
	BView* namedScreen = TestScreenFor(named);
	if (namedScreen != nullptr && namedScreen->Window() != this)
		return;

	fPage += step;
	message->FindInt32("screen_id", &fScreenID);
	for (const PageRange& range : kPageRanges) {
		if (range.screenID != fScreenID)
			continue;
		BView* testScreen = TestScreenFor(fScreenID);
		const bool withinRange = step > 0 ? fPage <= range.lastPage : fPage > 0;
		if (withinRange)
			testScreen->Invalidate();
		else
			LeaveTestScreen(testScreen);
	}
}

void AppWindow::LeaveTestScreen(BView* testScreen)
{
	RemoveChild(testScreen);
	AddChild(fMainView);
}

// Escape steps back: from a test screen to the main screen, from the main screen out of the
// program, the way the Quit button goes.
void AppWindow::EscapePressed()
{
	if (fMainView->Window() == this) {
		QuitRequested();
		return;
	}
	for (const PageRange& range : kPageRanges) {
		BView* testScreen = TestScreenFor(range.screenID);
		if (testScreen->Window() == this) {
			LeaveTestScreen(testScreen);
			return;
		}
	}
}

BView* AppWindow::TestScreenFor(int32 screenID) const
{
	switch (screenID) {
		case kGeometryScreenID:
			return fGeometryView;
		case kColorScreenID:
			return fColorView;
		case kMoireScreenID:
			return fMoireView;
		default:
			return nullptr;
	}
}

void AppWindow::ShowAbout()
{
	BAlert* alert = new BAlert("About", kAboutText, "Cool", NULL, NULL, B_WIDTH_AS_USUAL,
		B_INFO_ALERT);
	alert->Go();
}
