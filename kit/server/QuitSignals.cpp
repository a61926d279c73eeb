// SPDX-License-Identifier: MIT
#include "QuitSignals.h"

#include <atomic>

#include <unistd.h>

#include <StartUpDeadline.h>

namespace kit {

namespace {

// A signal handler may do no more than this.
std::atomic<bool> sQuitSignalled{false};
std::atomic<bool> sDeadlineSet{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void NoteQuitSignal(int)
{
	sQuitSignalled.store(true);
	if (!sDeadlineSet.exchange(true))
		alarm(QuitSignals::kDeadlineSeconds);
}

// The one alarm is either the quit's deadline or, before it, start-up's.
void EndAtTheDeadline(int)
{
	if (!sDeadlineSet.load())
		return EndWhenStartUpIsLate();
	static const char kLine[] = "plavora: ended by a signal: the program could not quit in time\n";
	const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
	(void)written;
	_exit(0);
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
	struct sigaction deadline = {};
	deadline.sa_handler = EndAtTheDeadline;
	sigemptyset(&deadline.sa_mask);
	deadline.sa_flags = SA_RESTART;
	sigaction(SIGALRM, &deadline, &fOldAlarm);
}

QuitSignals::~QuitSignals()
{
	sigaction(SIGINT, &fOldInterrupt, nullptr);
	sigaction(SIGTERM, &fOldTerminate, nullptr);
	// A deadline already running keeps its handler: the process ends by it, with status 0.
	if (!sDeadlineSet.load())
		sigaction(SIGALRM, &fOldAlarm, nullptr);
}

bool QuitSignals::DeadlineRunning()
{
	return sDeadlineSet.load();
}

bool QuitSignals::Take()
{
	return sQuitSignalled.exchange(false);
}

}  // namespace kit
