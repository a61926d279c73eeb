// SPDX-License-Identifier: MIT
#include "Looper.h"

#include <chrono>

#include <AppDefs.h>
#include <LooperRegistry.h>
#include <ThreadCores.h>

namespace {

// Asks a looper from another thread to end its loop.
constexpr uint32 kQuitLooper = '_QLP';

thread_local BLooper* sCurrentLooper = nullptr;

}  // namespace

BLooper::BLooper(const char* name)
	: BHandler(name)
{
	fLooper = this;
	kit::LooperRegistry::Get().Add(this);
}

BLooper::~BLooper()
{
	if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
		JoinThread();
	else if (fThread.joinable())
		fThread.detach();
	kit::LooperRegistry::Get().Remove(this);
}

status_t BLooper::PostMessage(uint32 what)
{
	BMessage message(what);
	return PostMessage(&message);
}

status_t BLooper::PostMessage(BMessage* message, BHandler* handler)
{
	if (message == nullptr)
		return B_BAD_VALUE;
	auto copy = std::make_unique<BMessage>(*message);
	std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
	fQueue.push_back(Queued{std::move(copy), handler != nullptr ? handler : this});
	WakeUp();
	return B_OK;
}

bool BLooper::PostBehindWaiting(uint32 what)
{
	std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
	if (fQueue.empty())
		return false;
	fQueue.push_back(Queued{std::make_unique<BMessage>(what), this});
	return true;
}

void BLooper::DispatchMessage(BMessage* message, BHandler* handler)
{
	if (message->what == kQuitLooper) {
		Quit();
		return;
	}
	if (message->what == B_QUIT_REQUESTED && handler == this) {
		if (QuitRequested())
			Quit();
		return;
	}
	handler->MessageReceived(message);
}

void BLooper::MessageReceived(BMessage*)
{
}

bool BLooper::Lock()
{
	fLock.lock();
	fLockCount++;
	return true;
}

bool BLooper::LockWithTimeout(bigtime_t timeoutMicroseconds)
{
	// A steady-clock deadline becomes pthread_mutex_clocklock, which ThreadSanitizer (GCC 12,
	// Clang 14) does not see, so it then reports every unlock as one of an unlocked mutex.
	const auto deadline = std::chrono::system_clock::now()
		+ std::chrono::microseconds(timeoutMicroseconds);
	if (!fLock.try_lock_until(deadline))
		return false;
	fLockCount++;
	return true;
}

void BLooper::Unlock()
{
	fLockCount--;
	fLock.unlock();
}

bool BLooper::IsLocked() const
{
	if (!fLock.try_lock())
		return false;
	const bool locked = fLockCount > 0;
	fLock.unlock();
	return locked;
}

thread_id BLooper::Run()
{
	{
		std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
		if (fRunning || fThread.joinable())
			return B_BUSY;
		fRunning = true;
	}
	try {
		fThread = std::thread([this] { Loop(); });
	} catch (...) {
		// Not running after all: whoever catches this may still delete the looper.
		std::lock_guard<std::mutex> lock(kit::LooperRegistry::Get().Mutex());
		fRunning = false;
		throw;
	}
	return 1;
}

void BLooper::Quit()
{
	if (IsOnLooperThread()) {
		fQuitting = true;
		return;
	}
	PostMessage(kQuitLooper);
}

bool BLooper::QuitRequested()
{
	return true;
}

bool BLooper::IsOnLooperThread() const
{
	return sCurrentLooper == this;
}

BLooper* BLooper::LooperForThread()
{
	return sCurrentLooper;
}

void BLooper::Loop()
{
	kit::LooperRegistry& registry = kit::LooperRegistry::Get();
	sCurrentLooper = this;
	{
		std::lock_guard<std::mutex> lock(registry.Mutex());
		fThreadId = std::this_thread::get_id();
		fRunning = true;
	}
	// Started by a thread that was following another's core, it would be kept there too.
	kit::RunOnProcessCores();
	SetSystemThread(kit::CurrentThreadId());
	std::unique_lock<std::mutex> lock(registry.Mutex());
	while (!fQuitting) {
		if (fQueue.empty()) {
			registry.NotifyMaybeIdle();
			WaitForWork(lock);
			continue;
		}
		Queued next = std::move(fQueue.front());
		fQueue.pop_front();
		fHandling = true;
		lock.unlock();

		Lock();
		fCurrentMessage = next.message.get();
		DispatchMessage(next.message.get(), next.target);
		fCurrentMessage = nullptr;
		Unlock();

		lock.lock();
		fHandling = false;
	}
	// Busy until what it tells others on its way out (a window tells the application) is on
	// its way, so that nobody sees everything idle before; an empty queue alone reads as idle.
	fHandling = true;
	lock.unlock();
	SetSystemThread(0);
	LoopEnded();
	lock.lock();
	fHandling = false;
	fRunning = false;
	registry.NotifyMaybeIdle();
	lock.unlock();
	sCurrentLooper = nullptr;
}

void BLooper::FollowCallersCore()
{
	const int32 core = kit::CurrentCore();
	std::lock_guard<std::mutex> lock(fCoreLock);
	if (core < 0 || fSystemThread == 0 || core == fFollowedCore || IsOnLooperThread())
		return;
	fFollowedCore = kit::KeepThreadOnCore(fSystemThread, core) ? core : -1;
}

void BLooper::SetSystemThread(pid_t thread)
{
	std::lock_guard<std::mutex> lock(fCoreLock);
	fSystemThread = thread;
	fFollowedCore = -1;
}

void BLooper::WaitForWork(std::unique_lock<std::mutex>& lock)
{
	fQueueChanged.wait(lock);
}

void BLooper::WakeUp()
{
	fQueueChanged.notify_one();
}

void BLooper::JoinThread()
{
	if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id())
		fThread.join();
}

bool BLooper::IsIdleLocked() const
{
	return !fRunning || fParked || (fQueue.empty() && !fHandling);
}
