// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/types.h>

#include <Handler.h>
#include <Message.h>

namespace kit {
class LooperRegistry;
class ModalWait;
}

// A message queue with its own thread. PostMessage queues a copy; the looper's thread handles
// the messages one at a time, in the order they were posted, with the looper locked.
class BLooper : public BHandler {
public:
	explicit BLooper(const char* name = nullptr);
	~BLooper() override;

	status_t PostMessage(uint32 what);
	status_t PostMessage(BMessage* message, BHandler* handler = nullptr);

	virtual void DispatchMessage(BMessage* message, BHandler* handler);
	void MessageReceived(BMessage* message) override;
	// The message being handled now, on the looper's thread; null elsewhere.
	BMessage* CurrentMessage() const { return fCurrentMessage; }

	bool Lock();
	// False when the looper stays locked by another thread for longer than the timeout.
	bool LockWithTimeout(bigtime_t timeoutMicroseconds);
	void Unlock();
	bool IsLocked() const;

	// Starts the looper's thread.
	virtual thread_id Run();
	// On the looper's thread: stop after the current message. Elsewhere: ask it to stop.
	virtual void Quit();
	virtual bool QuitRequested();

	bool IsOnLooperThread() const;
	static BLooper* LooperForThread();

	// Moves the looper's thread onto the calling thread's core, where what the caller posts
	// next wakes it: the caller is about to wait, and a thread woken on an idle core instead
	// can start a fraction of a millisecond late. It stays there until moved again.
	void FollowCallersCore();

protected:
	// Handles messages on the calling thread until the looper quits.
	void Loop();
	// Waits for work with the registry lock held; the application also pumps the display here.
	virtual void WaitForWork(std::unique_lock<std::mutex>& lock);
	// Wakes the thread waiting in WaitForWork; called with the registry lock held.
	virtual void WakeUp();
	// Runs on the looper's thread once its loop has ended.
	virtual void LoopEnded() {}
	// Joins the thread of a looper whose loop has ended.
	void JoinThread();
	// On the looper's thread: posts what again behind the messages waiting, if any are; false
	// when none is.
	bool PostBehindWaiting(uint32 what);

private:
	friend class kit::LooperRegistry;
	friend class kit::ModalWait;
	friend class BWindow;
	friend class BApplication;

	struct Queued {
		std::unique_ptr<BMessage> message;
		BHandler* target;
	};

	bool IsIdleLocked() const;
	// The loop's thread as the system knows it, 0 outside the loop: not to be moved once gone.
	void SetSystemThread(pid_t thread);

	std::deque<Queued> fQueue;
	std::condition_variable fQueueChanged;
	mutable std::recursive_timed_mutex fLock;
	std::thread fThread;
	std::thread::id fThreadId;
	BMessage* fCurrentMessage = nullptr;
	bool fRunning = false;
	bool fHandling = false;
	bool fParked = false;
	bool fQuitting = false;
	int32 fLockCount = 0;
	std::mutex fCoreLock;  // guards what follows
	pid_t fSystemThread = 0;
	int32 fFollowedCore = -1;
};
