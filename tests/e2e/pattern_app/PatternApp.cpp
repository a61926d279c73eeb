// SPDX-License-Identifier: MIT
#include "PatternApp.h"

#include <cstdio>

#include <PatternView.h>
#include <Screen.h>
#include <Window.h>

namespace {

// Prints the main screen's frame and colour space to stdout, then covers that frame with one fixed
// window holding a PatternView. All of it happens in the constructor, so the line is written
// before Run() is called.
const char* ColorSpaceName(color_space space)
{
	switch (space) {
		case B_RGB32:
			return "B_RGB32";
		case B_RGBA32:
			return "B_RGBA32";
		case B_RGB24:
			return "B_RGB24";
		case B_RGB16:
			return "B_RGB16";
		case B_RGB15:
			return "B_RGB15";
		case B_RGBA15:
			return "B_RGBA15";
		case B_CMAP8:
			return "B_CMAP8";
		case B_GRAY8:
			return "B_GRAY8";
		case B_GRAY1:
			return "B_GRAY1";
		default:
			return "B_NO_COLOR_SPACE";
	}
}

}  // namespace

PatternApp::PatternApp()
	: BApplication("application/x-vnd.Plavora-E2EPattern")
{
	BScreen screen(B_MAIN_SCREEN_ID);
	const BRect frame = screen.Frame();
	std::printf("screen frame=%g,%g,%g,%g color_space=%s\n", frame.left, frame.top, frame.right,
		frame.bottom, ColorSpaceName(screen.ColorSpace()));
	// Into a pipe or file stdout is fully buffered; unflushed, the line could stay unseen until
	// exit.
	std::fflush(stdout);
	BWindow* window = new BWindow(frame, "Pattern", B_BORDERED_WINDOW,
		B_NOT_MOVABLE | B_NOT_RESIZABLE | B_NOT_ZOOMABLE | B_NOT_MINIMIZABLE);
	window->AddChild(new PatternView(window->Bounds()));
	window->Show();
}
