// SPDX-License-Identifier: MIT
// A compositor's going away is told from a crash of our own by asking it for a round trip: a
// compositor being killed may still take a connection for a moment, but never answers it.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <SdlWaylandAnswer.h>
#include <wayland-server-core.h>

namespace {

using kit::AskWaylandCompositor;
using kit::WaylandAnswer;

class SocketPath {
public:
	SocketPath()
	{
		char folder[] = "/tmp/plavora-answer-XXXXXX";
		fFolder = mkdtemp(folder);
		fAddress.sun_family = AF_UNIX;
		const std::string path = fFolder + "/wayland-test";
		std::memcpy(fAddress.sun_path, path.c_str(), path.size() + 1);
	}
	~SocketPath()
	{
		unlink(fAddress.sun_path);
		rmdir(fFolder.c_str());
	}
	const sockaddr_un& Address() const { return fAddress; }

	int Listen() const
	{
		const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		EXPECT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&fAddress), sizeof fAddress), 0);
		EXPECT_EQ(listen(listener, 8), 0);
		return listener;
	}

private:
	std::string fFolder;
	sockaddr_un fAddress = {};
};

// libwayland-server's own display on the socket, dispatched until the end of the test.
class RealCompositor {
public:
	explicit RealCompositor(const SocketPath& path) : fDisplay(wl_display_create())
	{
		EXPECT_EQ(wl_display_add_socket_fd(fDisplay, path.Listen()), 0);
		fLoop = std::thread([this] {
			while (!fStop.load()) {
				wl_display_flush_clients(fDisplay);
				wl_event_loop_dispatch(wl_display_get_event_loop(fDisplay), 10);
			}
		});
	}
	~RealCompositor()
	{
		fStop = true;
		fLoop.join();
		wl_display_destroy(fDisplay);
	}

private:
	wl_display* fDisplay;
	std::atomic<bool> fStop{false};
	std::thread fLoop;
};

TEST(SdlWaylandAnswerTest, ARunningCompositorAnswers)
{
	SocketPath path;
	RealCompositor compositor(path);
	EXPECT_EQ(AskWaylandCompositor(path.Address(), 5000), WaylandAnswer::kAnswers);
}

TEST(SdlWaylandAnswerTest, NobodyListeningIsGone)
{
	SocketPath path;
	EXPECT_EQ(AskWaylandCompositor(path.Address(), 5000), WaylandAnswer::kGone);
	close(path.Listen());
	EXPECT_EQ(AskWaylandCompositor(path.Address(), 5000), WaylandAnswer::kGone);
}

// The moment of a kill: the listening socket still takes the connection, and closes unanswered.
TEST(SdlWaylandAnswerTest, AListenerThatClosesBeforeItAnswersIsGone)
{
	SocketPath path;
	const int listener = path.Listen();
	std::thread dying([listener] {
		std::this_thread::sleep_for(std::chrono::milliseconds(50));
		close(listener);
	});
	EXPECT_EQ(AskWaylandCompositor(path.Address(), 5000), WaylandAnswer::kGone);
	dying.join();
}

// A stopped compositor: its connection is taken and never answered. Unsure is not gone.
TEST(SdlWaylandAnswerTest, AListenerThatNeverAnswersIsSilentAtTheTimeout)
{
	SocketPath path;
	const int listener = path.Listen();
	EXPECT_EQ(AskWaylandCompositor(path.Address(), 100), WaylandAnswer::kSilent);
	close(listener);
}

}  // namespace
