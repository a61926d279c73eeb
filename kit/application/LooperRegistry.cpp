// SPDX-License-Identifier: MIT
#include "LooperRegistry.h"

#include <algorithm>

#include <Looper.h>

namespace kit {

// Keeps the list of loopers and answers whether all are idle, under the one mutex that also guards
// their queues. A ModalWait parks the calling looper so that its queued messages do not hold that
// answer up.
LooperRegistry& LooperRegistry::Get()
{
	static LooperRegistry registry;
	return registry;
}

void LooperRegistry::Add(BLooper* looper)
{
	std::lock_guard<std::mutex> lock(fMutex);
	fLoopers.push_back(looper);
}

void LooperRegistry::Remove(BLooper* looper)
{
	std::lock_guard<std::mutex> lock(fMutex);
	fLoopers.erase(std::remove(fLoopers.begin(), fLoopers.end(), looper), fLoopers.end());
	// A busy looper leaving the list may make the rest count as idle.
	fIdleChanged.notify_all();
}

bool LooperRegistry::AllIdleLocked() const
{
	return std::all_of(fLoopers.begin(), fLoopers.end(),
		[](const BLooper* looper) { return looper->IsIdleLocked(); });
}

ModalWait::ModalWait()
	: fLooper(BLooper::LooperForThread())
{
	if (fLooper == nullptr)
		return;
	LooperRegistry& registry = LooperRegistry::Get();
	std::lock_guard<std::mutex> lock(registry.Mutex());
	fLooper->fParked = true;
	registry.NotifyMaybeIdle();
}

ModalWait::~ModalWait()
{
	// Release may have run already; this then just stores false again.
	Release();
}

void ModalWait::Release()
{
	if (fLooper == nullptr)
		return;
	std::lock_guard<std::mutex> lock(LooperRegistry::Get().Mutex());
	fLooper->fParked = false;
}

}  // namespace kit
