// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <thread>

namespace kit {

// Waits on a thread of its own for the far end of a Wayland connection to hang up, and then
// calls hungUp there. It only polls the connection's socket, never reads it, so libwayland's
// own reading on the other threads is left as it was. The watch ends when this object goes.
class SdlWaylandHangUp {
public:
	// Throws std::system_error when no thread can be made for it.
	SdlWaylandHangUp(int connection, std::function<void()> hungUp);
	~SdlWaylandHangUp();
	SdlWaylandHangUp(const SdlWaylandHangUp&) = delete;
	SdlWaylandHangUp& operator=(const SdlWaylandHangUp&) = delete;

private:
	void Watch();

	int fConnection;
	int fStop;
	std::function<void()> fHungUp;
	std::thread fThread;
};

}  // namespace kit
