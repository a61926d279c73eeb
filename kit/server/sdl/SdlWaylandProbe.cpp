// SPDX-License-Identifier: MIT
#include "SdlWaylandProbe.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <wayland-client.h>

namespace kit {

namespace {

// Guards sLastMessage, as libwayland may log from whichever thread is using it.
std::mutex sMessageLock;
std::string sLastMessage;

void KeepMessage(const char* format, va_list arguments)
{
	// A longer message is cut to 511 characters.
	char text[512];
	std::vsnprintf(text, sizeof text, format, arguments);
	std::string message(text);
	while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
		message.pop_back();
	// The prefix is 7 characters long, so "error: no socket" is kept as "no socket".
	if (message.rfind("error: ", 0) == 0)
		message.erase(0, 7);
	std::lock_guard<std::mutex> lock(sMessageLock);
	sLastMessage = message;
}

// Called once for each global the compositor announces; data points to the probe's hasSeat, which
// is only ever set to true here.
void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t)
{
	if (std::strcmp(interface, wl_seat_interface.name) == 0)
		*static_cast<bool*>(data) = true;
}

// Does nothing, but the listener needs it: libwayland aborts on an event whose handler is null.
void NoteGlobalRemoved(void*, wl_registry*, uint32_t)
{
}

const wl_registry_listener kRegistryListener = {NoteGlobal, NoteGlobalRemoved};

std::string DisplayName()
{
	const char* name = std::getenv("WAYLAND_DISPLAY");
	if (name == nullptr || name[0] == '\0')
		return "WAYLAND_DISPLAY unset";
	return std::string("WAYLAND_DISPLAY=") + name;
}

// libwayland's own message is preferred to the text for error; with neither, the reason ends at
// the display's name.
std::string Unreachable(int error)
{
	std::string reason = "cannot connect to the Wayland compositor (" + DisplayName() + ")";
	const std::string message = LastWaylandMessage();
	if (!message.empty())
		return reason + ": " + message;
	if (error != 0)
		return reason + ": " + std::strerror(error);
	return reason;
}

}  // namespace

void KeepWaylandMessages()
{
	static std::once_flag sOnce;
	std::call_once(sOnce, [] { wl_log_set_handler_client(KeepMessage); });
}

std::string LastWaylandMessage()
{
	std::lock_guard<std::mutex> lock(sMessageLock);
	return sLastMessage;
}

WaylandProbe ProbeWaylandCompositor()
{
	KeepWaylandMessages();
	// A connection handed over in WAYLAND_SOCKET can be opened once only, and it is SDL's.
	const char* handedOver = std::getenv("WAYLAND_SOCKET");
	if (handedOver != nullptr && handedOver[0] != '\0')
		return {WaylandCompositor::kWithSeat, ""};
	{
		// Cleared so that the reason cannot carry a message left by an earlier failure.
		std::lock_guard<std::mutex> lock(sMessageLock);
		sLastMessage.clear();
	}
	// A stale errno would be reported as the cause; 0 makes Unreachable leave the error text out.
	errno = 0;
	wl_display* display = wl_display_connect(nullptr);
	if (display == nullptr)
		return {WaylandCompositor::kUnreachable, Unreachable(errno)};
	bool hasSeat = false;
	wl_registry* registry = wl_display_get_registry(display);
	wl_registry_add_listener(registry, &kRegistryListener, &hasSeat);
	// The compositor handles requests in order, so the globals arrive before the round trip's own
	// reply, and hasSeat is settled when this returns.
	const bool answered = wl_display_roundtrip(display) >= 0;
	// Read before the disconnect, which frees the display.
	const int error = wl_display_get_error(display);
	wl_registry_destroy(registry);
	wl_display_disconnect(display);
	if (!answered)
		return {WaylandCompositor::kUnreachable, Unreachable(error)};
	if (!hasSeat) {
		return {WaylandCompositor::kWithoutSeat,
			"the Wayland compositor (" + DisplayName() + ") has no input seat (wl_seat)"};
	}
	return {WaylandCompositor::kWithSeat, ""};
}

std::string WaylandConnectionFailure(wl_display* display)
{
	const int error = wl_display_get_error(display);
	if (error == 0)
		return "";
	// Both mean that the far end has closed. Other errors get the system's text and the last
	// message kept, which is shared by the whole process and so may stem from another connection.
	if (error == EPIPE || error == ECONNRESET)
		return "the Wayland compositor closed the connection";
	std::string reason = std::string("the Wayland connection failed: ") + std::strerror(error);
	const std::string message = LastWaylandMessage();
	return message.empty() ? reason : reason + " (" + message + ")";
}

}  // namespace kit
