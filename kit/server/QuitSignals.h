// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>

namespace kit {

// While alive, SIGINT and SIGTERM no longer end the process on the spot: they are noted, and
// whoever pumps the display's events takes the note and asks the application to quit. Should
// the process still be there a second after the first signal (still starting, the display
// not answering, the quit stuck), it ends then with one line and status 0.
class QuitSignals {
public:
	QuitSignals();
	~QuitSignals();
	QuitSignals(const QuitSignals&) = delete;
	QuitSignals& operator=(const QuitSignals&) = delete;

	// True once for each time a signal came since the last call.
	bool Take();

	// The longest a quit asked for by a signal may take.
	static constexpr unsigned kDeadlineSeconds = 1;
	// True from the first signal on.
	static bool DeadlineRunning();

private:
	struct sigaction fOldInterrupt;
	struct sigaction fOldTerminate;
	struct sigaction fOldAlarm;
};

}  // namespace kit
