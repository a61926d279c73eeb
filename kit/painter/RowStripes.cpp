// SPDX-License-Identifier: MIT
#include "RowStripes.h"

#include <algorithm>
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

}  // namespace

struct RowStripes::State {
	std::mutex running;  // held by the thread whose run is under way
	std::mutex lock;  // guards what follows
	std::condition_variable wake;
	std::condition_variable done;
	uint64 generation = 0;
	Job job = nullptr;
	void* context = nullptr;
	int32 top = 0;
	int32 rows = 0;
	size_t stripes = 0;
	size_t next = 0;  // the first stripe nobody has taken
	size_t writing = 0;  // stripes taken and not yet written

	// Writes stripes until none is left; called and returns with lock held.
	void TakeStripes(std::unique_lock<std::mutex>& held)
	{
		while (next < stripes) {
			const size_t index = next++;
			writing++;
			const int32 from = top + int32(int64(rows) * int64(index) / int64(stripes));
			const int32 to = top + int32(int64(rows) * int64(index + 1) / int64(stripes)) - 1;
			const Job stripeJob = job;
			void* const stripeContext = context;
			held.unlock();
			stripeJob(stripeContext, from, to, index);
			held.lock();
			if (--writing == 0 && next >= stripes)
				done.notify_all();
		}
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
	uint64 seen = 0;
	std::unique_lock<std::mutex> held(fState->lock);
	for (;;) {
		fState->wake.wait(held, [&] { return fState->generation != seen; });
		seen = fState->generation;
		fState->TakeStripes(held);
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
	std::unique_lock<std::mutex> held(fState->lock);
	fState->job = job;
	fState->context = context;
	fState->top = top;
	fState->rows = bottom - top + 1;
	fState->stripes = std::min<size_t>(MostStripes(), size_t(fState->rows));
	fState->next = 0;
	fState->generation++;
	fState->wake.notify_all();
	fState->TakeStripes(held);
	// A helper that wakes after the last stripe was taken finds nothing to do; one still
	// writing a stripe is waited for.
	fState->done.wait(held, [&] { return fState->writing == 0; });
	fState->job = nullptr;
	fState->context = nullptr;
}

}  // namespace kit
