// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <MonitorInfo.h>
#include <SdlX11Screen.h>

namespace kit {

// One of SDL's displays, as a monitor of the kit's.
struct SdlMonitor {
	MonitorInfo info;
	// Where SDL has it on the desktop.
	int32 x = 0;
	int32 y = 0;
	// Under X11, the X server's monitor it is, when that could be told.
	bool hasX11 = false;
	X11Monitor x11;
};

// The monitors SDL's video sees, in SDL's order of displays; SDL's video must be started.
// Under X11, x11ServerName gets DISPLAY without its screen number (":1" for ":1.2").
std::vector<SdlMonitor> ReadSdlMonitors(std::string* x11ServerName = nullptr);

// Where the screen's window opens: SDL's display, and the RandR output whose size the screen
// has under X11 (0 when not known).
struct SdlPlacement {
	int32 display = 0;
	unsigned long x11Output = 0;
};

// The placement on a monitor, an index of ReadSdlMonitors or B_DEFAULT_MONITOR; SDL's video
// must be started, with no other thread running yet. SDL places a window by its position
// alone, and every X screen has its own origin at 0,0, so a monitor on one X screen that one
// listed before it on another covers cannot be reached that way: then SDL's video starts again
// on that X screen alone. False, with the reason, for a monitor that is not there or that
// cannot be reached.
bool PlaceOnMonitor(int32 monitor, SdlPlacement* placement, std::string* failure);

}  // namespace kit
