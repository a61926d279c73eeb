// SPDX-License-Identifier: MIT
#pragma once

#include <SupportDefs.h>

class BMessage;

// The application kit's statuses, apart from the general ones.
enum : status_t {
	B_ALREADY_RUNNING = B_ERRORS_START + 0x2000,
};

// Knows the applications of the desktop by signature and starts them.
class BRoster {
public:
	// Starts the desktop's own program for signature and returns at once: B_OK when it was
	// started, B_NAME_NOT_FOUND for a signature without one, B_ENTRY_NOT_FOUND when none of its
	// programs is installed, B_LAUNCH_FAILED when none of those installed would start. They are
	// single-launch applications: while the copy started here for signature still runs, no
	// second one is started and the answer is B_ALREADY_RUNNING. The desktop programs take no
	// message, so initial is not passed on. team, when given, receives the id of the process
	// started, or of the one already running.
	status_t Launch(const char* signature, BMessage* initial = nullptr,
		team_id* team = nullptr) const;
};

extern BRoster* be_roster;
