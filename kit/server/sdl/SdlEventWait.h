// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>

#include <SupportDefs.h>

struct SDL_Window;
union SDL_Event;

namespace kit {

// The display's wait for input, and its wake-up from the window threads. SDL wakes a thread
// waiting for events by sending itself an X event through the X server, which costs a round
// trip to the server on every frame, and the server answers late while it is busy (with a
// screen recorder, say). On X11 this waits instead on the X connection and an eventfd of its own,
// which a window thread writes; under other window systems it is SDL's own wait.
class SdlEventWait {
public:
	explicit SdlEventWait(SDL_Window* window);
	~SdlEventWait();
	SdlEventWait(const SdlEventWait&) = delete;
	SdlEventWait& operator=(const SdlEventWait&) = delete;

	// Main thread: returns once SDL's queue holds an event, Wake was called, or timeoutMs went
	// by (0: at once). Events stay in the queue.
	void Wait(int32 timeoutMs);
	// Any thread: makes Wait return soon.
	void Wake();
	// Whether SDL handed over one of our own wake-ups, which needs no handling beyond this.
	bool TakeWakeEvent(const SDL_Event& event);

private:
	void WaitOnDescriptors(int32 timeoutMs);

	int fDisplayFd = -1;
	int fWakeFd = -1;
	uint32 fWakeEvent;
	std::atomic<bool> fWakePending{false};
};

}  // namespace kit
