// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <MonitorInfo.h>

namespace kit {

class Display;

// A way to get a display. monitor is the index of the one to open on, as listMonitors counts
// them, or B_DEFAULT_MONITOR. meanwhile, when given, is work the application wants done while
// the display opens (the driver may run it on a thread of its own); it has ended when open
// returns. listMonitors is null for a driver that has no monitors to tell of.
struct DisplayDriver {
	const char* name;
	std::unique_ptr<Display> (*open)(int32 monitor, std::string* failure,
		const std::function<void()>& meanwhile);
	bool (*listMonitors)(std::vector<MonitorInfo>* monitors, std::string* failure) = nullptr;
};

// The display drivers this process has, in the order they are tried, and the display chosen
// ahead of them all (a headless one, by a test or a tool).
class DriverTable {
public:
	// Adds a driver, tried after those added before it; true, so that it can start a static.
	static bool Add(const DisplayDriver& driver);
	// Applications made from now on use this display, which stays its maker's; null goes back
	// to the drivers.
	static void Choose(Display* display);
	// The chosen display, which has no monitors to choose from, without running meanwhile; else
	// the first that a driver opens on the monitor; null, with every driver's reason in
	// failure, when there is none.
	static std::shared_ptr<Display> Open(int32 monitor, std::string* failure,
		const std::function<void()>& meanwhile);
	// The monitors of the first driver that can list any, without opening a display; false,
	// with every driver's reason in failure, when none can.
	static bool ListMonitors(std::vector<MonitorInfo>* monitors, std::string* failure);
};

}  // namespace kit
