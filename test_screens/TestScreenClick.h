// SPDX-License-Identifier: MIT
#pragma once

#include <View.h>

// What every test screen does on a mouse-down: activate the window, and turn a click of the
// primary button alone into a next-page message, of the secondary alone into a previous-page
// message, both carrying the screen's "screen_id". Any other buttons post nothing.
void PostTestScreenClick(BView* view, int32 screenID);
