// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>

namespace kit {

// While it lives, a crash is told apart. SDL 2.26 crashes while it starts its Wayland back end
// when the connection breaks before the compositor has named its seat (it reads the seat it
// never got). If the compositor WAYLAND_DISPLAY names no longer answers a connection of its
// own at the crash, the crash was the compositor's going away, and the process ends with the
// lost display's one line and status 1; any other crash goes on as the crash it is. Made
// around SDL's Wayland start alone, on the thread that starts it.
class SdlWaylandStartCrash {
public:
	SdlWaylandStartCrash();
	~SdlWaylandStartCrash();
	SdlWaylandStartCrash(const SdlWaylandStartCrash&) = delete;
	SdlWaylandStartCrash& operator=(const SdlWaylandStartCrash&) = delete;

private:
	bool fWatching = false;
};

}  // namespace kit
