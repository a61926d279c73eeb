// SPDX-License-Identifier: MIT
#include "QuitSignals.h"

#include <atomic>

namespace kit {

namespace {

// A signal handler may do no more than this.
std::atomic<bool> sQuitSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteQuitSignal(int)
{
	sQuitSignalled.store(true);
}

}  // namespace

QuitSignals::QuitSignals()
{
	struct sigaction action = {};
	action.sa_handler = NoteQuitSignal;
	sigemptyset(&action.sa_mask);
	action.sa_flags = SA_RESTART;
	sigaction(SIGINT, &action, &fOldInterrupt);
	sigaction(SIGTERM, &action, &fOldTerminate);
}

QuitSignals::~QuitSignals()
{
	sigaction(SIGINT, &fOldInterrupt, nullptr);
	sigaction(SIGTERM, &fOldTerminate, nullptr);
}

bool QuitSignals::Take()
{
	return sQuitSignalled.exchange(false);
}

}  // namespace kit
