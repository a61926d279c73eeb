#pragma once

#include <string>

#include <Display.h>

namespace kit {

// The real screen: one borderless full-screen window on the main screen, through SDL2.
class SdlDisplay {
public:
	// The display, or null with the reason in failure when there is no screen to open.
	static Display* Open(std::string* failure);
};

}  // namespace kit
