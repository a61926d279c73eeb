// SPDX-License-Identifier: MIT
#include "RowStripes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <ThreadCores.h>

namespace kit {

namespace {

// More helpers than this only share the memory's bandwidth, not add to it.
constexpr size_t kMostHelpers = 3;
// More stripes than workers: a helper that wakes late takes a small one, not a share the others
// wait for.
constexpr size_t kStripesPerWorker = 4;
// What is left once the caller finds every stripe taken is a stripe or two a helper has begun:
// waited for awake this long, and asleep after that.
constexpr auto kAwakeForTheLastStripes = std::chrono::microseconds(50);

void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
	__builtin_ia32_pause();
#endif
}

// A stripe's work goes no deeper than a few calls: a small stack keeps the helpers out of the
// way of a process that runs under a cap on its address space.
constexpr size_t kHelperStackBytes = 256 * 1024;

// The process's cores, not the caller's: the first user may be a window's thread kept on one.
size_t UsableCores()
{
	if (const int32 cores = ProcessCoreCount(); cores > 0)
		return size_t(cores);
	return std::thread::hardware_concurrency();
}

size_t HelpersWanted()
{
	const size_t cores = UsableCores();
	return cores <= 1 ? 0 : std::min(cores - 1, kMostHelpers);
}

// What a run is: each worker keeps a copy, taken under the lock.
struct StripeRun {
	uint32 number = 0;
	RowStripes::Job job = nullptr;
	void* context = nullptr;
	int32 top = 0;
	int32 rows = 0;
	uint32 stripes = 0;
};

}  // namespace

// A run's stripes are taken with one atomic step each, so that a helper that wakes takes work
// without waiting for a lock the others hold. The count carries the run's number: a helper late
// for one run takes nothing of the next.
struct RowStripes::State {
	std::mutex running;  // held by the thread whose run is under way
	std::mutex lock;  // guards current and the waits
	std::condition_variable wake;
	std::condition_variable done;
	StripeRun current;
	std::atomic<uint64> taken{0};  // the run's number, and the first stripe nobody has taken
	std::atomic<uint32> written{0};  // stripes of the run under way written
	size_t seated = 0;  // helpers that have taken their working space: 1, 2, ...

	static uint64 Taken(uint32 run, uint32 next) { return (uint64(run) << 32) | next; }

	// The next stripe of that run, if one is left.
	bool Take(const StripeRun& run, uint32* index)
	{
		uint64 seen = taken.load(std::memory_order_relaxed);
		for (;;) {
			const uint32 next = uint32(seen);
			if (uint32(seen >> 32) != run.number || next >= run.stripes)
				return false;
			if (taken.compare_exchange_weak(seen, seen + 1, std::memory_order_relaxed)) {
				*index = next;
				return true;
			}
		}
	}

	// Writes stripes of the run until none is left, in the worker's own working space.
	void TakeStripes(const StripeRun& run, size_t worker)
	{
		uint32 index = 0;
		while (Take(run, &index)) {
			const int32 from = run.top + int32(int64(run.rows) * index / run.stripes);
			const int32 to = run.top + int32(int64(run.rows) * (index + 1) / run.stripes) - 1;
			run.job(run.context, from, to, worker);
			// Released with what the stripe wrote, for the caller to see before it returns.
			if (written.fetch_add(1, std::memory_order_acq_rel) + 1 == run.stripes) {
				std::lock_guard<std::mutex> guard(lock);
				done.notify_all();
			}
		}
	}

	bool AllWritten(const StripeRun& run) const
	{
		return written.load(std::memory_order_acquire) == run.stripes;
	}
};

RowStripes& RowStripes::Shared()
{
	// Never destroyed: the helpers wait for work until the process ends.
	static RowStripes* const stripes = new RowStripes(HelpersWanted());
	return *stripes;
}

RowStripes::RowStripes(size_t helpers)
	: fState(new State)
{
	// The helpers take no signal: signals go to the threads that wait for them.
	sigset_t all, previous;
	sigfillset(&all);
	pthread_sigmask(SIG_SETMASK, &all, &previous);
	pthread_attr_t attributes;
	if (pthread_attr_init(&attributes) == 0) {
		pthread_attr_setstacksize(&attributes, kHelperStackBytes);
		pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
		// Started by a window's thread, which follows the display's core, the helpers would
		// share that one core.
		StartOnProcessCores(&attributes);
		for (size_t index = 0; index < helpers; index++) {
			pthread_t helper;
			// Fewer helpers, or none: the caller writes what they would have.
			if (pthread_create(&helper, &attributes, &RowStripes::StartHelper, this) != 0)
				break;
			fHelpers++;
		}
		pthread_attr_destroy(&attributes);
	}
	pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void* RowStripes::StartHelper(void* stripes)
{
	// A helper woken on a core that is busy waits its turn there rather than pushing aside what
	// runs on it: the drawing thread itself, which would then wait for a stripe it could have
	// written, or the window system putting the last frame. The stripes it would have taken
	// are written by the others. (If the policy cannot be had, the helper helps all the same.)
	const sched_param none{};
	pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
	static_cast<RowStripes*>(stripes)->Help();
	return nullptr;
}

void RowStripes::Help()
{
	uint32 seen = 0;
	std::unique_lock<std::mutex> held(fState->lock);
	// The caller's working space is the first.
	const size_t worker = ++fState->seated;
	for (;;) {
		fState->wake.wait(held, [&] { return fState->current.number != seen; });
		const StripeRun run = fState->current;
		seen = run.number;
		held.unlock();
		fState->TakeStripes(run, worker);
		held.lock();
	}
}

void RowStripes::Run(int32 top, int32 bottom, Job job, void* context)
{
	if (top > bottom)
		return;
	std::unique_lock<std::mutex> running(fState->running, std::try_to_lock);
	if (fHelpers == 0 || !running.owns_lock()) {
		job(context, top, bottom, 0);
		return;
	}
	StripeRun run{0, job, context, top, bottom - top + 1, 0};
	run.stripes = uint32(std::min<int64>(int64(MostStripes() * kStripesPerWorker), run.rows));
	{
		std::lock_guard<std::mutex> guard(fState->lock);
		run.number = fState->current.number + 1;
		fState->current = run;
		fState->written.store(0, std::memory_order_relaxed);
		fState->taken.store(State::Taken(run.number, 0), std::memory_order_relaxed);
	}
	fState->wake.notify_all();
	fState->TakeStripes(run, 0);
	const auto sleepAfter = std::chrono::steady_clock::now() + kAwakeForTheLastStripes;
	while (!fState->AllWritten(run) && std::chrono::steady_clock::now() < sleepAfter)
		Pause();
	std::unique_lock<std::mutex> held(fState->lock);
	fState->done.wait(held, [&] { return fState->AllWritten(run); });
}

}  // namespace kit
