// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include <SupportDefs.h>

namespace kit {

// The monitor a display opens on when nobody names one: the desktop's main monitor, or under
// X11 the primary monitor of the X screen that DISPLAY names.
constexpr int32 B_DEFAULT_MONITOR = -1;

// One monitor a display driver can open on, as the driver reports it.
struct MonitorInfo {
	int32 index = 0;
	std::string name;
	// In physical pixels.
	int32 width = 0;
	int32 height = 0;
	int32 bitsPerPixel = 0;
	// In hertz; 0 when the driver does not know it.
	int32 refreshRate = 0;
	// Whether B_DEFAULT_MONITOR is this one.
	bool isDefault = false;
};

}  // namespace kit
