// SPDX-License-Identifier: MIT
#pragma once

#include <Window.h>

class ColorView;
class GeometryView;
class MainView;
class MoireView;

// The one window: it covers the main screen and shows the main screen or one test screen.
class AppWindow : public BWindow {
public:
	AppWindow(BRect frame);
	~AppWindow() override;

	void DispatchMessage(BMessage* message, BHandler* handler) override;
	void MessageReceived(BMessage* message) override;
	bool QuitRequested() override;

	// The test screens read the page they draw from here.
	int32 fPage;
	ColorView* fColorView;
	GeometryView* fGeometryView;
	MainView* fMainView;
	MoireView* fMoireView;
	int32 fScreenID;

private:
	void EnterTestScreen(BView* testScreen);
	void TurnPage(BMessage* message, int32 step);
	void LeaveTestScreen(BView* testScreen);
	void EscapePressed();
	BView* TestScreenFor(int32 screenID) const;
	void ShowAbout();
};

extern AppWindow* fAppWindow;
