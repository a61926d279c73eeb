#pragma once

#include <SupportDefs.h>

class BMessage;

// Knows the applications of the desktop by signature and starts them.
class BRoster {
public:
	// Starts the desktop's own program for signature and returns at once: B_OK when it was
	// started, B_NAME_NOT_FOUND for a signature without one, B_ENTRY_NOT_FOUND when none of its
	// programs is installed, B_LAUNCH_FAILED when none of those installed would start. The
	// desktop programs take no message, so initial is not passed on. team, when given,
	// receives the started process's id.
	status_t Launch(const char* signature, BMessage* initial = nullptr,
		team_id* team = nullptr) const;
};

extern BRoster* be_roster;
