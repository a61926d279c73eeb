// SPDX-License-Identifier: MIT
#include "SdlWaylandAnswer.h"

#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kit {

namespace {

int64_t NowMs()
{
	timespec now = {};
	clock_gettime(CLOCK_MONOTONIC, &now);
	return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// wl_display (object 1) sync (request 0), 12 bytes long, making wl_callback 2.
bool SendSync(int socket)
{
	// The second word holds the message's size in its upper 16 bits and the request's number in
	// the lower ones, in the host's byte order.
	const uint32_t request[3] = {1, (12u << 16) | 0u, 2};
	return send(socket, request, sizeof request, MSG_NOSIGNAL) == ssize_t(sizeof request);
}

WaylandAnswer AwaitTheAnswer(int socket, int timeoutMs)
{
	// A fixed deadline keeps interruptions from starting the timeout afresh: interrupted after 300
	// of 1000 ms, the next poll waits 700.
	const int64_t deadline = NowMs() + timeoutMs;
	for (;;) {
		const int64_t left = deadline - NowMs();
		if (left <= 0)
			return WaylandAnswer::kSilent;
		pollfd waiting = {socket, POLLIN, 0};
		const int ready = poll(&waiting, 1, int(left));
		if (ready < 0 && errno == EINTR)
			continue;
		if (ready <= 0)
			return WaylandAnswer::kSilent;
		char answer[64];
		const ssize_t got = recv(socket, answer, sizeof answer, MSG_DONTWAIT);
		// Any bytes count as an answer; they are not parsed.
		if (got > 0)
			return WaylandAnswer::kAnswers;
		if (got < 0 && (errno == EINTR || errno == EAGAIN))
			continue;
		// Here recv returned 0, an orderly close, or failed with an error such as ECONNRESET.
		return WaylandAnswer::kGone;
	}
}

}  // namespace

WaylandAnswer AskWaylandCompositor(const sockaddr_un& address, int timeoutMs)
{
	const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	// Having no socket is a failure on this side and tells nothing about the compositor.
	if (socket < 0)
		return WaylandAnswer::kSilent;
	WaylandAnswer answer = WaylandAnswer::kGone;
	if (connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0
		&& SendSync(socket))
		answer = AwaitTheAnswer(socket, timeoutMs);
	close(socket);
	return answer;
}

}  // namespace kit
