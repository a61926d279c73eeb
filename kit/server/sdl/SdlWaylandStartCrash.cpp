// SPDX-License-Identifier: MIT
#include "SdlWaylandStartCrash.h"

#include "SdlWaylandAnswer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace kit {

namespace {

constexpr int kCrashes[] = {SIGSEGV, SIGBUS};

// Set before the handler is, and only read by it.
sockaddr_un sCompositor;
struct sigaction sBefore[2];

// Where libwayland connects for WAYLAND_DISPLAY; false for a connection handed over in
// WAYLAND_SOCKET, or a name too long for a socket's address.
bool FindTheCompositor()
{
	const char* handedOver = std::getenv("WAYLAND_SOCKET");
	if (handedOver != nullptr && handedOver[0] != '\0')
		return false;
	const char* name = std::getenv("WAYLAND_DISPLAY");
	if (name == nullptr || name[0] == '\0')
		name = "wayland-0";
	std::string path = name;
	if (name[0] != '/') {
		const char* runtime = std::getenv("XDG_RUNTIME_DIR");
		if (runtime == nullptr || runtime[0] == '\0')
			return false;
		path = std::string(runtime) + "/" + name;
	}
	std::memset(&sCompositor, 0, sizeof sCompositor);
	if (path.size() >= sizeof sCompositor.sun_path)
		return false;
	sCompositor.sun_family = AF_UNIX;
	std::memcpy(sCompositor.sun_path, path.c_str(), path.size() + 1);
	return true;
}

// Long enough for a compositor on a loaded machine to answer one round trip.
constexpr int kAnswerTimeoutMs = 1000;

void OnCrash(int signal)
{
	// Unsure means the compositor is there: a crash stays one.
	if (AskWaylandCompositor(sCompositor, kAnswerTimeoutMs) == WaylandAnswer::kGone) {
		static const char kLine[] = "plavora: lost the display: the Wayland compositor went away "
			"while SDL connected to it\n";
		const ssize_t written = write(STDERR_FILENO, kLine, sizeof kLine - 1);
		(void)written;
		_exit(1);
	}
	// The fault comes again at once, under the handling there was before.
	for (size_t index = 0; index < std::size(kCrashes); index++) {
		if (kCrashes[index] == signal)
			sigaction(signal, &sBefore[index], nullptr);
	}
}

}  // namespace

SdlWaylandStartCrash::SdlWaylandStartCrash()
{
	if (!FindTheCompositor())
		return;
	struct sigaction action = {};
	action.sa_handler = OnCrash;
	sigemptyset(&action.sa_mask);
	for (size_t index = 0; index < std::size(kCrashes); index++)
		sigaction(kCrashes[index], &action, &sBefore[index]);
	fWatching = true;
}

SdlWaylandStartCrash::~SdlWaylandStartCrash()
{
	if (!fWatching)
		return;
	for (size_t index = 0; index < std::size(kCrashes); index++)
		sigaction(kCrashes[index], &sBefore[index], nullptr);
}

}  // namespace kit
