// SPDX-License-Identifier: MIT
#pragma once

#include <sys/un.h>

namespace kit {

enum class WaylandAnswer {
	kAnswers,  // the compositor answered a round trip
	kGone,     // nobody takes connections there, or the connection was dropped unanswered
	kSilent,   // connected, but no answer within the time given: unsure
};

// Asks the compositor listening at address for one round trip (wl_display.sync) over a
// connection of its own. A compositor that is being killed may still take a connection for a
// moment after it dropped ours; it never answers one. Only calls that a signal handler may
// make.
WaylandAnswer AskWaylandCompositor(const sockaddr_un& address, int timeoutMs);

}  // namespace kit
