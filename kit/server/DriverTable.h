#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {

class Display;

// A way to get a display. meanwhile, when given, is work the application wants done while the
// display opens (the driver may run it on a thread of its own); it has ended when open returns.
struct DisplayDriver {
	const char* name;
	std::unique_ptr<Display> (*open)(std::string* failure, const std::function<void()>& meanwhile);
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
	// The chosen display, without running meanwhile; else the first that a driver opens; null,
	// with every driver's reason in failure, when there is none.
	static std::shared_ptr<Display> Open(std::string* failure,
		const std::function<void()>& meanwhile);
};

}  // namespace kit
