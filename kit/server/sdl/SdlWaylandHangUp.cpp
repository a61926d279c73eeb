// SPDX-License-Identifier: MIT
#include "SdlWaylandHangUp.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kit {

SdlWaylandHangUp::SdlWaylandHangUp(int connection, std::function<void()> hungUp)
	: fConnection(connection),
	  fStop(eventfd(0, EFD_CLOEXEC)),
	  fHungUp(std::move(hungUp))
{
	if (fStop < 0)
		throw std::system_error(errno, std::generic_category(), "eventfd");
	try {
		fThread = std::thread([this] { Watch(); });
	} catch (...) {
		// The destructor does not run when the constructor throws, so the eventfd is closed here.
		close(fStop);
		throw;
	}
}

SdlWaylandHangUp::~SdlWaylandHangUp()
{
	// Nothing reads the counter back to 0, so the stop is seen even if it is written before the
	// thread reaches poll.
	const uint64_t one = 1;
	const ssize_t written = write(fStop, &one, sizeof one);
	(void)written;
	// Joined before the close, so the thread never polls a closed descriptor.
	fThread.join();
	close(fStop);
}

void SdlWaylandHangUp::Watch()
{
	// POLLIN is not asked for on the connection: its events are libwayland's to wake on.
	pollfd watched[2] = {{fConnection, POLLRDHUP, 0}, {fStop, POLLIN, 0}};
	for (;;) {
		if (poll(watched, 2, -1) < 0) {
			if (errno == EINTR)
				continue;
			return;
		}
		// The stop is looked at first: if both come at once, fHungUp is not called.
		if (watched[1].revents != 0 || (watched[0].revents & POLLNVAL) != 0)
			return;
		if ((watched[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0) {
			// This runs on fThread, so the callback must not destroy this object: the destructor
			// would join its own thread.
			fHungUp();
			return;
		}
	}
}

}  // namespace kit
