// SPDX-License-Identifier: MIT
#include "App.h"

#include <Screen.h>

#include "AppWindow.h"

// Opens the program's one window over the main screen's whole frame and keeps it reachable through
// this global.
AppWindow* fAppWindow = nullptr;

App::App()
	: BApplication("application/x-vnd.Kesh-Plavora")
{
	BScreen screen(B_MAIN_SCREEN_ID);
	BRect frame = screen.Frame();
	fAppWindow = new AppWindow(frame);
	fAppWindow->Show();
}

App::~App()
{
}
