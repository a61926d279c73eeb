// SPDX-License-Identifier: MIT
#include "SdlEventWait.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include <SDL.h>
#include <SdlX11Screen.h>

namespace kit {

// Blocks the main thread until input, a wake-up or the timeout, by one of two ways settled here.
// With an X connection and an eventfd, Wait polls both and Wake writes the eventfd; without
// either, SDL waits and Wake pushes a registered event, which has to reach TakeWakeEvent. Repeated
// wakes fold into one while fWakePending is set.
SdlEventWait::SdlEventWait(SDL_Window* window)
	: fDisplayFd(X11ConnectionDescriptor(window)),
	  fWakeEvent(SDL_RegisterEvents(1))
{
	if (fDisplayFd >= 0)
		fWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

SdlEventWait::~SdlEventWait()
{
	if (fWakeFd >= 0)
		close(fWakeFd);
}

void SdlEventWait::Wait(int32 timeoutMs)
{
	if (fWakeFd < 0) {
		if (timeoutMs > 0)
			SDL_WaitEventTimeout(nullptr, timeoutMs);
		return;
	}
	// Xlib may have read events off the connection already (while waiting for a reply), where
	// poll would not see them: they are taken into SDL's queue first.
	SDL_PumpEvents();
	if (timeoutMs > 0 && SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) != SDL_TRUE) {
		WaitOnDescriptors(timeoutMs);
		SDL_PumpEvents();
	}
}

void SdlEventWait::WaitOnDescriptors(int32 timeoutMs)
{
	pollfd descriptors[2] = {{fDisplayFd, POLLIN, 0}, {fWakeFd, POLLIN, 0}};
	if (poll(descriptors, 2, timeoutMs) <= 0)
		return;
	// The counter is emptied before the flag falls. The other way round, a Wake in between would
	// lose its write here yet leave the flag set, and later wakes would write nothing.
	uint64_t count = 0;
	if ((descriptors[1].revents & POLLIN) != 0 && read(fWakeFd, &count, sizeof count) > 0)
		fWakePending = false;
}

void SdlEventWait::Wake()
{
	if (fWakePending.exchange(true))
		return;
	if (fWakeFd >= 0) {
		const uint64_t one = 1;
		// EAGAIN means the counter is full, so poll returns anyway; after another error the next
		// Wake must try again.
		if (write(fWakeFd, &one, sizeof one) < 0 && errno != EAGAIN)
			fWakePending = false;
		return;
	}
	SDL_Event event = {};
	event.type = fWakeEvent;
	if (SDL_PushEvent(&event) != 1)
		fWakePending = false;
}

bool SdlEventWait::TakeWakeEvent(const SDL_Event& event)
{
	if (event.type != fWakeEvent)
		return false;
	fWakePending = false;
	return true;
}

}  // namespace kit
