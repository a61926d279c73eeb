// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

class BLooper;

namespace kit {

// Every looper in the process, their queues' lock, and the question "is everything idle?".
class LooperRegistry {
public:
	static LooperRegistry& Get();

	std::mutex& Mutex() { return fMutex; }

	void Add(BLooper* looper);
	void Remove(BLooper* looper);

	// Called with Mutex() held whenever a looper may have become idle.
	void NotifyMaybeIdle() { fIdleChanged.notify_all(); }

	// True once no looper has a message to handle (a looper parked in a modal wait counts as
	// idle) and extraCheck, evaluated with Mutex() held, agrees; false at the deadline.
	template <typename Check>
	bool WaitForIdle(std::chrono::steady_clock::time_point deadline, Check extraCheck)
	{
		std::unique_lock<std::mutex> lock(fMutex);
		return fIdleChanged.wait_until(lock, deadline,
			[&] { return AllIdleLocked() && extraCheck(); });
	}

	bool AllIdleLocked() const;

private:
	std::mutex fMutex;
	std::condition_variable fIdleChanged;
	std::vector<BLooper*> fLoopers;
};

// While alive, the calling looper counts as idle even with messages queued: it waits for
// another looper (an alert's Go) and cannot handle them until that one is done.
class ModalWait {
public:
	ModalWait();
	~ModalWait();

	// Called by whoever ends the wait, before it wakes the waiting thread: the waiting looper
	// stops counting as idle at once, so that nobody sees everything idle before it has woken.
	void Release();

	ModalWait(const ModalWait&) = delete;
	ModalWait& operator=(const ModalWait&) = delete;

private:
	BLooper* fLooper;
};

}  // namespace kit
