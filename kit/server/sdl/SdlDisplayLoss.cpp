// SPDX-License-Identifier: MIT
#include "SdlDisplayLoss.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>

#include <X11/Xlib.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <SdlWaylandProbe.h>

namespace kit {

namespace {

std::atomic<wl_display*> sWatchedDisplay{nullptr};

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
}

void StopWatchingTheDisplay()
{
	if (sWatchedDisplay.exchange(nullptr) != nullptr)
		SDL_DelEventWatch(WatchForTheQuit, nullptr);
}

}  // namespace kit
