// SPDX-License-Identifier: MIT
#pragma once

#include <string>

struct wl_display;

namespace kit {

enum class WaylandCompositor {
	kUnreachable,
	kWithoutSeat,
	kWithSeat,
};

struct WaylandProbe {
	WaylandCompositor compositor;
	// Why it is unreachable, or where the compositor without a seat is.
	std::string reason;
};

// Connects to the compositor that WAYLAND_DISPLAY names, reads its globals in one round trip
// and disconnects. SDL 2.26 crashes while it starts its Wayland back end on a compositor that
// offers no wl_seat (a headless compositor, a kiosk), so this is asked first. A connection
// handed over in WAYLAND_SOCKET is not looked at: it is taken as having a seat.
WaylandProbe ProbeWaylandCompositor();

// From the first call on, libwayland's messages are kept instead of written to stderr, ours and
// SDL's connections alike, so that a failure ends with our own line, which carries the last.
void KeepWaylandMessages();
std::string LastWaylandMessage();

// Why a connection to the compositor broke, in words; empty while it holds.
std::string WaylandConnectionFailure(wl_display* display);

}  // namespace kit
