// SPDX-License-Identifier: MIT
#include "SdlDisplayLoss.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

#include <X11/Xlib.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <SdlWaylandHangUp.h>
#include <SdlWaylandProbe.h>
#include <wayland-client.h>

namespace kit {

namespace {

std::atomic<wl_display*> sWatchedDisplay{nullptr};
// Made and ended on the thread that starts and stops SDL's video.
std::unique_ptr<SdlWaylandHangUp> sHangUp;

[[noreturn]] void EndWithOneLine(const std::string& reason)
{
	// More than one thread may find the connection broken; one line is enough, and _exit
	// ends the others wherever they wait.
	static std::atomic<bool> sLost{false};
	if (sLost.exchange(true)) {
		for (;;)
			pause();
	}
	const std::string line = "plavora: lost the display: " + reason + "\n";
	const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
	(void)written;
	_exit(1);
}

int LoseTheXServer(::Display*)
{
	EndWithOneLine("the X server closed the connection");
}

// Any X error reaching this far ends the program, as Xlib's own handler would, but in one line
// instead of Xlib's dump: another client destroying our window, say. SDL wraps the requests
// whose errors it expects in handlers of its own.
int EndOnAnXError(::Display* display, XErrorEvent* error)
{
	char text[160] = "";
	XGetErrorText(display, error->error_code, text, sizeof text);
	EndWithOneLine(std::string("X error ") + text + " (request "
		+ std::to_string(error->request_code) + "." + std::to_string(error->minor_code) + ")");
}

// SDL's Wayland back end answers a broken connection with SDL_QUIT; the broken connection
// tells it apart from a quit the user asked for.
int WatchForTheQuit(void*, SDL_Event* event)
{
	if (event->type != SDL_QUIT)
		return 1;
	if (wl_display* display = sWatchedDisplay.load()) {
		const std::string failure = WaylandConnectionFailure(display);
		if (!failure.empty())
			EndWithOneLine(failure);
	}
	return 1;
}

// A compositor may send a protocol error before it closes: libwayland is given a moment to
// read it, so that the line names it.
void LoseTheCompositor(wl_display* display)
{
	using namespace std::chrono_literals;
	const auto deadline = std::chrono::steady_clock::now() + 100ms;
	std::string failure = WaylandConnectionFailure(display);
	while (failure.empty() && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(5ms);
		failure = WaylandConnectionFailure(display);
	}
	EndWithOneLine(failure.empty() ? "the Wayland compositor closed the connection" : failure);
}

void WatchForTheHangUp(wl_display* display)
{
	try {
		sHangUp = std::make_unique<SdlWaylandHangUp>(wl_display_get_fd(display),
			[display] { LoseTheCompositor(display); });
	} catch (const std::system_error&) {
		// Without a thread to spare, the SDL_QUIT that SDL posts is still heard.
	}
}

bool DriverIs(const char* name)
{
	const char* driver = SDL_GetCurrentVideoDriver();
	return driver != nullptr && std::strcmp(driver, name) == 0;
}

}  // namespace

void EndTheProcessWhenTheDisplayIsLost()
{
	// A write to the server's socket after it has gone must fail with EPIPE, so that Xlib
	// calls the handler below, instead of SIGPIPE killing the process without a word. The
	// programs we start get the default back (ProgramLauncher).
	struct sigaction ignore = {};
	ignore.sa_handler = SIG_IGN;
	sigemptyset(&ignore.sa_mask);
	sigaction(SIGPIPE, &ignore, nullptr);

	// Xlib's handlers are the process's, not a connection's, and SDL loads the same library:
	// set before SDL connects, they are there from the connection's first request on. Under
	// Wayland there is no connection for them to hear.
	XSetIOErrorHandler(LoseTheXServer);
	XSetErrorHandler(EndOnAnXError);
}

void WatchTheDisplayOf(SDL_Window* window)
{
	if (!DriverIs("wayland"))
		return;
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND)
		return;
	if (sWatchedDisplay.exchange(info.info.wl.display) == nullptr)
		SDL_AddEventWatch(WatchForTheQuit, nullptr);
	if (sHangUp == nullptr)
		WatchForTheHangUp(info.info.wl.display);
}

void StopWatchingTheDisplay()
{
	// Before the connection closes, so that its socket is never watched once it is gone.
	sHangUp.reset();
	if (sWatchedDisplay.exchange(nullptr) != nullptr)
		SDL_DelEventWatch(WatchForTheQuit, nullptr);
}

void EndIfTheWaylandCompositorIsGone()
{
	const WaylandProbe probe = ProbeWaylandCompositor();
	if (probe.compositor == WaylandCompositor::kUnreachable)
		EndWithOneLine("the Wayland compositor went away: " + probe.reason);
}

}  // namespace kit
