// SPDX-License-Identifier: MIT
#include "TestScreenClick.h"

#include <InterfaceDefs.h>
#include <Message.h>
#include <Window.h>

#include "Commands.h"

// Turns the mouse-down a view is handling into a page command posted to its window. The buttons
// come from the window's current message, so with none current they count as 0 and nothing is
// posted.
void PostTestScreenClick(BView* view, int32 screenID)
{
	BWindow* window = view->Window();
	if (window == nullptr)
		return;
	window->Activate(true);
	const BMessage* mouseDown = window->CurrentMessage();
	const int32 buttons = mouseDown != nullptr ? mouseDown->FindInt32("buttons", 0) : 0;
	uint32 command;
	// Whole masks are compared: both buttons held together match neither case.
	if (buttons == B_PRIMARY_MOUSE_BUTTON)
		command = kNextPageCommand;
	else if (buttons == B_SECONDARY_MOUSE_BUTTON)
		command = kPreviousPageCommand;
	else
		return;
	BMessage click(command);
	click.AddInt32("screen_id", screenID);
	window->PostMessage(&click);
}
