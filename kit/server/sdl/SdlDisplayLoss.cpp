#include "SdlDisplayLoss.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include <SDL.h>

namespace kit {

namespace {

// Xlib's XIOErrorHandler and XSetIOErrorHandler, without Xlib's headers: SDL loads the
// library itself, and we only reach into the copy it has loaded.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler handler);

int LoseTheDisplay(void*)
{
	// More than one thread may find the connection broken; one line is enough, and _exit
	// ends the others wherever they wait.
	static std::atomic<bool> sLost{false};
	if (sLost.exchange(true)) {
		for (;;)
			pause();
	}
	static const char kLine[] = "plavora: lost the display: the X server closed the connection\n";
	const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
	(void)written;
	_exit(1);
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

	const char* driver = SDL_GetCurrentVideoDriver();
	if (driver == nullptr || std::strcmp(driver, "x11") != 0)
		return;
	void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
	if (xlib == nullptr)
		return;
	if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")))
		set(LoseTheDisplay);
	// SDL holds the library open; our reference goes, the handler stays.
	dlclose(xlib);
}

}  // namespace kit
